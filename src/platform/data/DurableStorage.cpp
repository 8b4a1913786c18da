#include "platform/data/DurableStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// One copy at a time: a save made while one is in flight is copied right after it.
EM_JS(void, CommitToIndexedDb, (), {
    const state = Module.ringrollSync || (Module.ringrollSync = {busy : false, again : false});
    if (state.busy) {
        state.again = true;
        return;
    }
    state.busy = true;
    FS.syncfs(
        false, function(error) {
            state.busy = false;
            if (error) console.warn('ringroll: saved data not copied to IndexedDB: ' + error);
            if (state.again) {
                state.again = false;
                _ringroll_commit_again();
            }
        });
});

extern "C" EMSCRIPTEN_KEEPALIVE void ringroll_commit_again() {
    CommitToIndexedDb();
}

void DurableStorage::Commit() {
    CommitToIndexedDb();
}

#else

void DurableStorage::Commit() {}

#endif
