// SPDX-License-Identifier: GPL-3.0-or-later
// Text crosses between the widgets and the core as bytes in the locale's 8-bit encoding, so that
// the bytes of the log file are what the operator typed.
#pragma once

#include <QString>
#include <string>

namespace tessarin {

inline QString WidgetText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string CoreText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

} // namespace tessarin
