// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcement.h"

#include "ui/accessible_text.h"

namespace tessarin {

Announcement::Announcement(QWidget* page) : QWidget(page) {
    InstallAccessibleRoles();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Takes no room and draws nothing; only its accessible name is read.
    setFixedSize(0, 0);
    hide();
}

void Announcement::announce(const QString& text) {
    setAccessibleName(text);
    // Screen readers speak a notification when it starts showing.
    hide();
    show();
}

} // namespace tessarin
