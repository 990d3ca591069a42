/*
 * Lists the core's translation sections with their text ids: "TDM" for the data module and
 * "TfmInitialSetup" for the default categories.
 */
#include "app/core_text_ids.h"

#include "app/data_module.h"
#include "ledger/initial_categories.h"

QList<TranslatedTextIds> CoreTranslatedTextIds()
{
    return {
        {QStringLiteral("TDM"), Tdm::TranslatedTextIds()},
        {QStringLiteral("TfmInitialSetup"), DefaultCategoryTextIds()},
    };
}
