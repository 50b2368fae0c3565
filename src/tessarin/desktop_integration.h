// SPDX-License-Identifier: GPL-3.0-or-later
// The program's place on the desktop: its own icon on every window and Qt's translations of the
// standard dialog buttons in the user's language.
#pragma once

class QApplication;
class QString;

namespace tessarin {

void IntegrateWithDesktop(QApplication& application);

} // namespace tessarin
