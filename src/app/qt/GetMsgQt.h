// Catalogue texts for widgets: GetMsg with QString in and out.
#pragma once

#include "app/VelMultiLanguage.h"

#include <QString>

namespace getmsg_detail {
inline std::string Arg(const QString& text) { return text.toStdString(); }
inline std::string Arg(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }
template <typename T>
const T& Arg(const T& value) {
  return value;
}
}  // namespace getmsg_detail

inline QString GetMsgQ(int number) { return QString::fromStdString(GetMsg(number)); }

template <typename... A>
QString GetMsgQ(int number, const A&... args) {
  return QString::fromStdString(GetMsg(number, getmsg_detail::Arg(args)...));
}
