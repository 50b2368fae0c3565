// SPDX-License-Identifier: GPL-3.0-or-later
// "CW messages" (Ctrl+K): the eight messages of the F-keys with the macros they may hold and the
// choice of cut numbers, each message checked (CwMessageProblem) and refused in words before the
// dialog closes. The messages are the operator's and are kept in the user's settings.
#pragma once

#include "keyer/cw_messages.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tessarin {

struct CwMessageSet {
    CwMessages messages = DefaultCwMessages();
    bool cutNumbers = false;
};

// The messages kept in the user's settings (tessarin.conf, user_settings/, as the export's station
// details are); a key never set, or a message the settings hold that is no message, keeps its
// default.
CwMessageSet RememberedCwMessages();
// Kept in one write; why not, when the settings cannot be written.
std::optional<std::string> RememberCwMessages(const CwMessageSet& set);

class CwMessagesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CwMessagesDialog(const CwMessageSet& set, QWidget* parent = nullptr);

    CwMessageSet messages() const;

    // Closes only when every message can be sent; otherwise says why for the first that cannot,
    // with the cursor in it.
    void accept() override;

private:
    std::array<QLineEdit*, kCwMessageCount> fields_{};
    QCheckBox* cutNumbers_;
    QLabel* problem_;
};

} // namespace tessarin
