#include "ui/window_text_ids.h"

QList<TranslatedTextIds> WindowTranslatedTextIds()
{
    return {
        // {QStringLiteral("TfmMain"), TfmMain::TranslatedTextIds()},
    };
}
