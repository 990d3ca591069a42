#pragma once

#include "i18n/translated_text_ids.h"

// The participants of the core: the data module and the core parts that read a window's texts.
// A core participant that reads texts adds its list here; windows add theirs to
// WindowTranslatedTextIds (ui/window_text_ids.h).
QList<TranslatedTextIds> CoreTranslatedTextIds();
