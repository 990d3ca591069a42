#pragma once

#include "i18n/translated_text_ids.h"

// Every window and the ids it reads from its section of the language file. A window declares
// its ids in a static list and adds it here; the window catalogue test checks each one against
// the built-in English file.
QList<TranslatedTextIds> WindowTranslatedTextIds();
