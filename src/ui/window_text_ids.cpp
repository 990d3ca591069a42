#include "ui/window_text_ids.h"

#include "ui/main/main_window.h"

QList<TranslatedTextIds> WindowTranslatedTextIds()
{
    return {
        {QStringLiteral("TfmMain"), TfmMain::TranslatedTextIds()},
    };
}
