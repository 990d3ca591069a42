#include "app/data_module.h"

#include "app/app_paths.h"

namespace {
const QString kLaunches = QStringLiteral("launches");
}

Tdm::Tdm(Options options)
    : m_options(std::move(options))
{
}

Tdm::~Tdm()
{
    if (m_created && !m_destroyed) {
        try {
            DataModuleDestroy();
        } catch (...) {
            // shutting down: nothing left to report to
        }
    }
}

Tdm::CreateResult Tdm::DataModuleCreate()
{
    // A second instance hands over and ends before it touches any file.
    if (m_options.instanceGuard && m_options.instanceGuard->ActivateRunningInstance(m_options.arguments))
        return CreateResult::AnotherInstance;

    m_storage = std::make_unique<SettingsStore>(SettingsFileName());
    LaunchCounter = m_storage->readInteger(kLaunches, 0) + 1;
    InitLanguage();
    CreateWorkingTables();
    m_created = true;

    if (!ChooseBudgetFile())
        return CreateResult::NoBudgetFile;
    if (!InitData())
        return CreateResult::NoBudgetFile;
    return CreateResult::Ready;
}

void Tdm::DataModuleDestroy()
{
    if (!m_created || m_destroyed)
        return;
    m_destroyed = true;
    if (m_options.automaticBackup)
        DoBackup(false);
    if (m_options.countLaunch)
        m_storage->writeInteger(kLaunches, LaunchCounter);
    FreeData();
}

// The steps below are filled in by the areas that own them.

void Tdm::InitLanguage()
{
}

void Tdm::CreateWorkingTables()
{
}

bool Tdm::ChooseBudgetFile()
{
    return true;
}

bool Tdm::InitData()
{
    LoadScheduleTypes();
    return true;
}

bool Tdm::DoBackup(bool mandatory)
{
    Q_UNUSED(mandatory);
    return true;
}

void Tdm::FreeData()
{
}
