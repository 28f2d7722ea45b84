#pragma once
// The core keeps its texts in std::string, the windows in QString; both hold UTF-8 text.
#include <QString>
#include <string>

namespace kvgui {

inline QString Q(const std::string &s) { return QString::fromStdString(s); }
inline std::string S(const QString &s) { return s.toStdString(); }

} // namespace kvgui
