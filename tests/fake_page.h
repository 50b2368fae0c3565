// A page that only remembers: field texts, visibility, ticks, focus, list lines, messages shown
// and questions asked, with scripted answers and clock readings. Tests assert on what it holds.
#pragma once

#include "entry_operations.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarin::testing {

// One row of the entry page as the operator types it; DATE and TIME count in retrospective
// entry only.
struct TypedRow {
    std::string freq;
    std::string station;
    std::string report;
    std::string received;
    std::string square;
    std::string notes;
    std::string date = {};
    std::string time = {};
};

struct AskedQuestion {
    std::string text;
    std::string caption;
};

class FakePage : public PageServices {
public:
    std::map<Control, std::string> texts;
    std::map<Control, bool> visible;
    std::map<Control, bool> checked;
    Control focused = Control::Edit3;
    bool focusMoved = false;
    std::vector<std::string> listLines;
    std::vector<std::string> messages;
    std::vector<AskedQuestion> questions;
    std::deque<bool> answers;          // answers to the next questions, Yes = true
    std::deque<ClockReading> readings; // clock readings in order; the last one repeats
    int clockReads = 0;
    int setupPageSwitches = 0;

    std::string text(Control control) const {
        const auto found = texts.find(control);
        return found == texts.end() ? std::string() : found->second;
    }
    bool isVisible(Control control) const {
        const auto found = visible.find(control);
        return found == visible.end() || found->second;
    }
    void type(Control control, const std::string& value) { texts[control] = value; }
    void typeRow(const TypedRow& row) {
        type(Control::Edit17, row.date);
        type(Control::Edit18, row.time);
        type(Control::Edit3, row.freq);
        type(Control::Edit4, row.station);
        type(Control::Edit5, row.report);
        type(Control::Edit6, row.received);
        type(Control::Edit7, row.square);
        type(Control::Edit8, row.notes);
    }

    std::string fieldText(Control control) const override { return text(control); }
    void setFieldText(Control control, const std::string& value) override {
        texts[control] = value;
    }
    void setVisible(Control control, bool isShown) override { visible[control] = isShown; }
    void setChecked(Control control, bool isTicked) override {
        checked[control] = isTicked;
        // The two mode buttons are one group.
        if (isTicked && control == Control::RadioButton1)
            checked[Control::RadioButton2] = false;
        if (isTicked && control == Control::RadioButton2)
            checked[Control::RadioButton1] = false;
    }
    void focus(Control control) override {
        focused = control;
        focusMoved = true;
    }
    void appendListLine(const std::string& line) override { listLines.push_back(line); }
    void clearList() override { listLines.clear(); }
    void showMessage(const std::string& message) override { messages.push_back(message); }
    bool askYesNo(const std::string& question, const std::string& caption) override {
        questions.push_back({question, caption});
        if (answers.empty())
            throw std::logic_error("unexpected question: " + question);
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void switchToSetupPage() override { ++setupPageSwitches; }
    ClockReading readClock() override {
        ++clockReads;
        if (readings.empty())
            return ClockReading{"05/03/2019", 9, 7, ":"};
        const ClockReading now = readings.front();
        if (readings.size() > 1)
            readings.pop_front();
        return now;
    }
};

} // namespace tessarin::testing
