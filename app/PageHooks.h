#pragma once
// What the page can ask the running game, in the web build only: the browser test drives
// the page with real touches and checks what it sees through these.
//   Module._shrine_scene()                the loaded scene's name
//   Module._shrine_object(path, out)      -1 no such object, 0 inactive, 1 active; when
//                                         found, out (two floats) gets its centre in page
//                                         (CSS) pixels from the top-left
// PATH is an object name or the end of its path of names, as in the script runner.

class GameApp;

void ServePageHooks(GameApp& app);
