// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/rotator_state.h"

#include <cmath>

namespace tessarin {

namespace {

std::string LineOf(const RotatorAnswer& answer) {
    if (!answer.status.answering || !answer.heading)
        return answer.status.text;
    return HeadingText(*answer.heading, answer.turningTo);
}

} // namespace

RotatorChange RotatorState::hear(const RotatorAnswer& answer) {
    RotatorChange update;
    if (!last_ || last_->status != answer.status)
        update.status = answer.status;
    std::string line = LineOf(answer);
    if (answersForWord_ > 0 && !update.status && line == lineBeforeWord_) {
        --answersForWord_;
    } else if (line != line_) {
        answersForWord_ = 0;
        line_ = line;
        update.line = std::move(line);
    }
    turning_ = answer.status.answering && answer.turningTo.has_value();
    last_ = answer;
    return update;
}

RotatorPress RotatorState::press(std::optional<int> bearing) {
    if (!last_)
        return said({std::nullopt, "rotator not answering yet"});
    if (!last_->status.answering)
        return said({std::nullopt, last_->status.text});
    if (turning_) {
        turning_ = false;
        return said({RotatorCommand{RotatorCommand::Kind::Stop, 0}, "stopping the antenna"});
    }
    if (!bearing)
        return said({std::nullopt, "no bearing: type the station's square"});
    const std::optional<double> azimuth = TargetAzimuth(*bearing, last_->range, last_->heading);
    if (!azimuth)
        return said({std::nullopt, OutOfRangeText(*bearing, last_->range)});
    turning_ = true;
    return said({RotatorCommand{RotatorCommand::Kind::TurnTo, *azimuth},
                 "turning the antenna to " + BearingText(*bearing)});
}

RotatorPress RotatorState::said(RotatorPress press) {
    if (answersForWord_ == 0)
        lineBeforeWord_ = line_;
    line_ = press.said;
    answersForWord_ = 2;
    return press;
}

std::optional<double> RotatorState::heading() const {
    if (!last_ || !last_->status.answering || !last_->heading)
        return std::nullopt;
    return std::fmod(std::fmod(*last_->heading, 360.0) + 360.0, 360.0);
}

RotatorPress PressWithoutRotator() {
    return {std::nullopt, "no rotator: start Tessarin with --rot-model"};
}

} // namespace tessarin
