#include "app/core_text_ids.h"

#include "app/data_module.h"

QList<TranslatedTextIds> CoreTranslatedTextIds()
{
    return {
        {QStringLiteral("TDM"), Tdm::TranslatedTextIds()},
    };
}
