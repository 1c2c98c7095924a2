/*
 * Holds one row per options page, indexed by TOptionPageId, and hands it out by id.
 */
#include "app/OptionPages.h"

namespace {

// The rows follow the enum order exactly, because OptionPageEntry indexes this array directly with
// the id.
const TOptionPageEntry Entries[OptionPageCount] = {
    {310, "일반", false},       {311, "편집기", false},    {312, "화면 표시", true}, {313, "글꼴 및 색상", true},
    {314, "문법 강조", false},  {315, "파일 필터", false}, {316, "내보내기", false}, {317, "자동 고침", false},
    {318, "코드 템플릿", false}, {319, "인쇄", false},      {320, "백업", false},     {0, "FTP", false},
    {321, "복구", false},
};

}  // namespace

const TOptionPageEntry& OptionPageEntry(TOptionPageId id) { return Entries[id]; }
