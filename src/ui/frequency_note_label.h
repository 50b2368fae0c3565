// SPDX-License-Identifier: GPL-3.0-or-later
// The note beside FREQ for a frequency on no band, painted as FrequencyNoteFor decides on every
// change of FREQ or STATION (typed, pasted or read from the radio): no dialog, no focus taken,
// the reason in full in its tooltip and for screen readers.
#pragma once

class QLabel;
class QLineEdit;

namespace tessarin {

void FollowFrequencyNote(QLineEdit& frequency, QLineEdit& station, QLabel& note);

} // namespace tessarin
