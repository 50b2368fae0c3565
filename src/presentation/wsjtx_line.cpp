// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/wsjtx_line.h"

#include "wsjtx/wsjtx_contact.h"

namespace tessarin {

std::string WsjtxLineText(const WsjtxLineState& state) {
    if (state.problem)
        return "WSJT-X cannot listen on " + state.address + ": " + *state.problem;
    // The address gives way to the last contact: the line is short, the tooltip has both.
    if (!state.lastContact.empty())
        return (state.heard ? "WSJT-X heard · " : "WSJT-X not heard · ") + state.lastContact;
    return state.heard ? "WSJT-X heard" : "WSJT-X not heard on " + state.address;
}

std::string WsjtxLineDetails(const WsjtxLineState& state) {
    if (state.problem)
        return WsjtxLineText(state) + ". Contacts made in WSJT-X are not logged here.";
    std::string details = "Listening for WSJT-X on " + state.address + ". ";
    if (state.heard) {
        details += "WSJT-X ";
        details += state.version;
        details += " is heard.";
    } else {
        details += "WSJT-X is not heard.";
    }
    if (!state.lastContact.empty())
        details += " Last contact from WSJT-X: " + state.lastContact +
                   (state.lastContact.find("(sent ") != std::string::npos
                        ? ", where WSJT-X sent another serial than the log gave."
                        : ".");
    if (state.ignored > 0) {
        details += ' ';
        details += std::to_string(state.ignored);
        details += state.ignored == 1 ? " datagram" : " datagrams";
        details += " ignored, not WSJT-X messages.";
    }
    return details;
}

std::string TakenContactText(const Contact& contact, bool logged, const std::string& sentSerial) {
    if (!logged)
        return contact.station + " DUPLICATE CONTACT";
    std::string text = contact.station + ' ' + contact.serial + ' ' + contact.time;
    if (wsjtx::SerialsDiffer(sentSerial, contact.serial))
        text += " (sent " + sentSerial + ")";
    return text;
}

} // namespace tessarin
