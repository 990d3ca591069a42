#pragma once

#include <functional>

class Database;

// What the ledger's stores need from the data module: the open budget file (null while none is
// connected) and the mark that the file was written.
struct LedgerContext {
    std::function<Database *()> database;
    std::function<void()> markDirty;

    Database *db() const { return database ? database() : nullptr; }
    void dirty() const
    {
        if (markDirty)
            markDirty();
    }
};
