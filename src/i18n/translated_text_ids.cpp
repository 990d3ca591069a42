/*
 * Lists the declared ids that have no non-empty built-in English text, keeping their declared
 * order.
 */
#include "i18n/translated_text_ids.h"

#include "i18n/translator.h"

QList<int> MissingEnglishTexts(const TranslatedTextIds &declared)
{
    QList<int> missing;
    for (int id : declared.ids) {
        if (EnglishText(declared.section, id).isEmpty())
            missing.append(id);
    }
    return missing;
}
