#include "i18n/translated_text_ids.h"

#include "app/data_module.h"
#include "i18n/translator.h"
#include "ledger/initial_categories.h"

QList<int> MissingEnglishTexts(const TranslatedTextIds &declared)
{
    QList<int> missing;
    for (int id : declared.ids) {
        if (EnglishText(declared.section, id).isEmpty())
            missing.append(id);
    }
    return missing;
}

QList<TranslatedTextIds> CoreTranslatedTextIds()
{
    return {
        {QStringLiteral("TDM"), Tdm::TranslatedTextIds()},
        {QStringLiteral("TfmInitialSetup"), DefaultCategoryTextIds()},
    };
}
