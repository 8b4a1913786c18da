#pragma once
// What a browser page can ask the running game, from its console or a browser test (there is no
// stdin or debugger in a page). The functions are exported to JavaScript as Module._<name>; call
// them through Module.ccall. Natively they are not built.
//
//   ringroll_object_pose(name)        '{"position":[x,y,z],"euler":[x,y,z]}' of the active object
//                                     with that name or path in the current scene, or 'null'
//   ringroll_saved_int(key, fallback) the saved-data integer under key, or fallback
//   ringroll_ui_target(x, y)          'Root/Child/Image', the path of the UI element a press at
//                                     (x, y) drawable pixels from the bottom-left would reach, or 'null'

extern "C" {
const char* ringroll_object_pose(const char* name);
int ringroll_saved_int(const char* key, int fallback);
const char* ringroll_ui_target(float x, float y);
}
