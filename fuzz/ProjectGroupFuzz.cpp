// A project group file (.qpj) and the explorer's favorites.dat: any bytes read into a tree (or a
// list). A written group reads back into a tree that writes the same bytes once names with
// leading blanks or separators have settled (the reader takes those as indentation or folder).
#include "app/ExplorerState.h"
#include "app/ProjectGroup.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TProjectNode root;
  ParseProjectGroup(bytes, root);
  TProjectNode settled;
  ParseProjectGroup(SerializeProjectGroup(root), settled);
  const std::string written = SerializeProjectGroup(settled);
  TProjectNode again;
  ParseProjectGroup(written, again);
  QE_FUZZ_CHECK(SerializeProjectGroup(again) == written);
  SortProjectTree(again);
  for (const auto& category : again.Children) {
    QE_FUZZ_CHECK(category->Level() == 1);
    for (const auto& file : category->Children) (void)ProjectNodeFileName(*file, "/p/g.qpj");
  }

  TFavoriteFolders favorites;
  favorites.Load(fuzz::ScratchFile(data, size));
  QE_FUZZ_CHECK(favorites.Folders().size() <= static_cast<size_t>(TFavoriteFolders::MaxFolders));
  return 0;
}
