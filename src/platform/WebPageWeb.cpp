/*
 * Passes the game's requests to the browser page through small JavaScript functions and brings
 * late answers back to C++. An asynchronous request moves its callback to the heap and sends the
 * pointer through JavaScript, which returns it through an exported entry point when the work ends.
 * Mounting, storing and reloading share Module.hhStore, whose promise chain runs the outgoing
 * copies one after another. The mount has to succeed first: until then, reported changes are
 * ignored.
 */
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/WebPage.h"

// Callbacks cross into the page as pointers to heap-held functions; the page hands them back through
// these two entry points, which run and free them.
extern "C" {
// Takes ownership of the callback, so each pointer must come back exactly once; a second call
// would use freed memory.
EMSCRIPTEN_KEEPALIVE void hh_web_ready(void* callback) {
    std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(callback));
    (*f)();
}
EMSCRIPTEN_KEEPALIVE void hh_web_text(void* callback, char* text) {
    std::unique_ptr<std::function<void(std::optional<std::string>)>> f(
        static_cast<std::function<void(std::optional<std::string>)>*>(callback));
    std::optional<std::string> value;
    // A null pointer leaves the optional empty, which tells a failed fetch from an empty file.
    // Other text came from _malloc in JavaScript, so it is freed here once copied.
    if (text) {
        value = std::string(text);
        std::free(text);
    }
    (*f)(std::move(value));
}
}

namespace {

// The page's side, in JavaScript (clang-format would split its operators).
// clang-format off
EM_JS(void, hh_js_mount, (const char* folder, void* ready), {
    var path = UTF8ToString(folder);
    var store = Module.hhStore = Module.hhStore || {pending : Promise.resolve(), queued : false};
    var done = function(err) {
        if (err) console.warn("The stored data folder cannot be read (" + err + "): a new game");
        // After a failed mount the callback still runs, but this stays false, so
        // hh_js_store_changed returns early and the empty folder is not copied over the store.
        store.mounted = !err;
        _hh_web_ready(ready);
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
        // True copies from the store into memory; the false in hh_js_store_changed copies the
        // other way.
        FS.syncfs(true, done);
    } catch (e) {
        done(e);
    }
});

EM_JS(void, hh_js_store_changed, (), {
    var store = Module.hhStore;
    if (!store || !store.mounted || store.queued) return;
    // Every write until the copy starts goes out with it.
    store.queued = true;
    store.pending = store.pending.then(function() {
        return new Promise(function(resolve) {
            // Cleared just before the copy starts, so a write made while it runs queues another
            // behind it. With no copy running, three writes in one frame give one copy, and a
            // fourth during that copy gives a second.
            store.queued = false;
            FS.syncfs(
                false, function(err) {
                    if (err) console.warn("Cannot store the data folder: " + err);
                    store.synced = (store.synced || 0) + 1;
                    // Resolves after an error too; otherwise later copies and a reload would wait
                    // forever.
                    resolve();
                });
        });
    });
});

// Returns a _malloc'd string the caller must free, or 0 when the address lacks the parameter. The
// size counts UTF-8 bytes plus the terminator, so "é" needs 3.
EM_JS(char*, hh_js_parameter, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value == null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});

// An error status and a failed request both become null before the last step, so send hands the
// callback back either way.
EM_JS(void, hh_js_fetch_text, (const char* path, void* done), {
    var send = function(text) {
        var out = 0;
        if (text != null) {
            var size = lengthBytesUTF8(text) + 1;
            out = _malloc(size);
            stringToUTF8(text, out, size);
        }
        _hh_web_text(done, out);
    };
    fetch(UTF8ToString(path), {cache : "no-store"})
        .then(function(r) { return r.ok ? r.text() : null; })
        .catch(function() { return null; })
        .then(send);
});

EM_JS(void, hh_js_open_link, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

EM_JS(int, hh_js_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, hh_js_reload, (), {
    // After the frame that asked: its last saves join the copy first.
    setTimeout(
        function() {
            // Read when the timer fires, so copies queued since the request are waited for as
            // well.
            var store = Module.hhStore;
            (store ? store.pending : Promise.resolve()).then(function() { location.reload(); });
        },
        0);
});

EM_JS(void, hh_js_set_title, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, hh_js_show_scene, (int index), {
    var holder = document.getElementById("game");
    if (holder) holder.dataset.scene = String(index);
});

EM_JS(void, hh_js_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, hh_js_cannot_start, (const char* why), {
    if (Module.onCannotStart) Module.onCannotStart(UTF8ToString(why));
});
// clang-format on

}  // namespace

namespace hh::WebPage {

void mountDataFolder(const std::string& folder, std::function<void()> ready) {
    hh_js_mount(folder.c_str(), new std::function<void()>(std::move(ready)));
}

void storeChanged() {
    hh_js_store_changed();
}

std::optional<std::string> parameter(const std::string& name) {
    char* value = hh_js_parameter(name.c_str());
    if (!value) return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
}

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            // Quotes are dropped but mark a word as begun, so a "b c"d "" gives three words: a, b
            // cd and an empty one. An unclosed quote runs to the end of the text.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

void fetchText(const std::string& path, std::function<void(std::optional<std::string>)> done) {
    hh_js_fetch_text(path.c_str(), new std::function<void(std::optional<std::string>)>(std::move(done)));
}

void openLink(const std::string& url) {
    hh_js_open_link(url.c_str());
}

bool online() {
    return hh_js_online() != 0;
}

void reload() {
    hh_js_reload();
}

void setTitle(const std::string& title) {
    hh_js_set_title(title.c_str());
}

void showScene(int buildIndex) {
    hh_js_show_scene(buildIndex);
}

void firstFrameDrawn() {
    hh_js_first_frame();
}

void cannotStart(const std::string& why) {
    hh_js_cannot_start(why.c_str());
}

}  // namespace hh::WebPage
