// SPDX-License-Identifier: GPL-3.0-or-later
// The page's line edits hold what a field may hold (field_content.h: one line,
// within the length limit), however the text arrives, and tell the operator of a cut.
#pragma once

#include "presentation/field_content.h"

#include <QString>

class QWidget;

namespace tessarin {

// Every line edit of the page keeps its text as TakenIntoField leaves it, however the text
// arrives: typed, pasted, dropped or put there by the program. When text was cut, a notice beside
// the field says how much; it takes no focus and moves nothing on the page.
void KeepFieldsOnOneLine(QWidget& page);

// The notice shown when a field cut text, for `cut` characters, its numbers in the page's locale.
QString FieldCutNotice(qsizetype cut);

} // namespace tessarin
