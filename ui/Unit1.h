// The two pages of the program on Qt Widgets: the set-up page (Unit1) and the entry page (Unit4).
#pragma once
