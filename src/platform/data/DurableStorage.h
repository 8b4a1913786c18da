#pragma once
// Makes files just written survive the process. On a desktop or phone a completed write is already
// on disk. A browser page writes into an in-memory file system whose saved-data folder the page
// loads from the browser's IndexedDB before the game starts (web/pre.js); after each save the
// folder is copied back there, so progress survives a reload.

class DurableStorage {
public:
    /// Called after saved data was written: starts copying it to lasting storage where that is needed.
    static void Commit();
};
