#include "platform/app/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/app/sdl_input.h"
#include "platform/render/window.h"
#include "platform/scene/engine.h"

namespace platform::gfx {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;
/// One frame's start compared with an event's time: the sum of float steps drifts a little.
constexpr double kTimeSlack = 1e-6;

constexpr std::pair<TouchPhase, const char*> kPhaseNames[] = {
    {TouchPhase::BEGAN, "began"},
    {TouchPhase::MOVED, "moved"},
    {TouchPhase::ENDED, "ended"},
    {TouchPhase::CANCELED, "canceled"},
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::optional<Key> KeyFromAnyCase(std::string_view name) {
    const std::string wanted = Lower(name);
    for (int i = 0; i < static_cast<int>(Key::COUNT); ++i) {
        const auto key = static_cast<Key>(i);
        if (Lower(KeyName(key)) == wanted)
            return key;
    }
    return std::nullopt;
}

/// The SDL key code that KeyFromSdl turns into `key`.
SDL_Keycode SdlKeycodeFor(Key key) {
    const int index = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z)
        return SDLK_a + (index - static_cast<int>(Key::A));
    if (key >= Key::ALPHA_0 && key <= Key::ALPHA_9)
        return SDLK_0 + (index - static_cast<int>(Key::ALPHA_0));
    if (key >= Key::F1 && key <= Key::F12)
        return SDLK_F1 + (index - static_cast<int>(Key::F1));
    constexpr SDL_Keycode kOthers[] = {SDLK_SPACE,     SDLK_TAB,    SDLK_ESCAPE, SDLK_RETURN,
                                       SDLK_BACKSPACE, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL,
                                       SDLK_RCTRL,     SDLK_LALT,   SDLK_RALT,   SDLK_UP,
                                       SDLK_DOWN,      SDLK_LEFT,   SDLK_RIGHT,  SDLK_BACKQUOTE};
    for (SDL_Keycode code : kOthers) {
        if (KeyFromSdl(code) == key)
            return code;
    }
    return SDLK_UNKNOWN;
}

Vector2 ReadPoint(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw InputScriptError(where + "expected a point [x, y]");
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6)
        throw InputScriptError(where + "the point must be finite window coordinates");
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool ReadDown(const json& entry, const std::string& where) {
    const json& down = entry.at("down");
    if (!down.is_boolean())
        throw InputScriptError(where + "\"down\" must be true or false");
    return down.get<bool>();
}

InputScriptEvent ReadEntry(const json& entry, const std::string& where) {
    if (!entry.is_object())
        throw InputScriptError(where +
                               "expected an object such as {\"t\": 1.0, \"key\": \"Escape\"}");
    InputScriptEvent event;
    const auto t = entry.find("t");
    if (t == entry.end() || !t->is_number())
        throw InputScriptError(where +
                               "\"t\" (seconds since the start) is missing or not a number");
    event.t = t->get<double>();
    if (!std::isfinite(event.t) || event.t < 0.0)
        throw InputScriptError(where + "\"t\" must be a finite number of seconds >= 0");

    const int kinds =
        static_cast<int>(entry.contains("key")) + static_cast<int>(entry.contains("click")) +
        static_cast<int>(entry.contains("mouse")) + static_cast<int>(entry.contains("touch"));
    if (kinds != 1)
        throw InputScriptError(where +
                               "expected exactly one of \"key\", \"click\", \"mouse\", \"touch\"");

    if (const auto key = entry.find("key"); key != entry.end()) {
        event.kind = InputScriptEvent::Kind::KEY;
        const std::optional<Key> found =
            key->is_string() ? KeyFromAnyCase(key->get<std::string>()) : std::nullopt;
        if (!found)
            throw InputScriptError(where + "unknown key " + key->dump());
        event.key = *found;
        event.tap = !entry.contains("down");
        if (!event.tap)
            event.down = ReadDown(entry, where);
    } else if (const auto click = entry.find("click"); click != entry.end()) {
        event.kind = InputScriptEvent::Kind::CLICK;
        event.point = ReadPoint(*click, where + "\"click\": ");
    } else if (const auto mouse = entry.find("mouse"); mouse != entry.end()) {
        event.kind = InputScriptEvent::Kind::MOUSE;
        event.point = ReadPoint(*mouse, where + "\"mouse\": ");
        if (!entry.contains("down"))
            throw InputScriptError(where + "\"mouse\" needs \"down\": true or false");
        event.down = ReadDown(entry, where);
    } else {
        event.kind = InputScriptEvent::Kind::TOUCH;
        event.point = ReadPoint(entry.at("touch"), where + "\"touch\": ");
        const auto phase = entry.find("phase");
        bool known = false;
        if (phase != entry.end() && phase->is_string()) {
            for (const auto& [value, name] : kPhaseNames) {
                if (phase->get<std::string>() == name) {
                    event.phase = value;
                    known = true;
                }
            }
        }
        if (!known)
            throw InputScriptError(
                where + "\"phase\" must be \"began\", \"moved\", \"ended\" or \"canceled\"");
        if (const auto finger = entry.find("finger"); finger != entry.end()) {
            if (!finger->is_number_integer() || finger->get<std::int64_t>() < 0 ||
                finger->get<std::int64_t>() > 9)
                throw InputScriptError(where + "\"finger\" must be an integer from 0 to 9");
            event.finger = finger->get<int>();
        }
    }
    return event;
}

json EntryOf(const InputScriptEvent& event) {
    // Three decimals more than a frame needs, so a recorded time replays in its own frame.
    json entry = {{"t", std::round(event.t * 1e6) / 1e6}};
    auto point = [](Vector2 p) { return json::array({p.x, p.y}); };
    switch (event.kind) {
        case InputScriptEvent::Kind::KEY:
            entry["key"] = std::string(KeyName(event.key));
            if (!event.tap)
                entry["down"] = event.down;
            break;
        case InputScriptEvent::Kind::CLICK:
            entry["click"] = point(event.point);
            break;
        case InputScriptEvent::Kind::MOUSE:
            entry["mouse"] = point(event.point);
            entry["down"] = event.down;
            break;
        case InputScriptEvent::Kind::TOUCH:
            entry["touch"] = point(event.point);
            for (const auto& [value, name] : kPhaseNames) {
                if (value == event.phase)
                    entry["phase"] = name;
            }
            entry["finger"] = event.finger;
            break;
    }
    return entry;
}

/// Seconds of unscaled time at which the current frame started.
double FrameStart(Engine& engine) {
    const Time& time = engine.GetTime();
    return time.GetUnscaledTime() - static_cast<double>(time.GetUnscaledDeltaTime());
}

}  // namespace

std::vector<InputScriptEvent> ParseInputScript(const std::string& text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw InputScriptError(std::string("not valid JSON: ") + error.what());
    }
    if (!document.is_array())
        throw InputScriptError("expected a JSON list of events");
    std::vector<InputScriptEvent> events;
    events.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string where = "entry " + std::to_string(i) + ": ";
        InputScriptEvent event = ReadEntry(document[i], where);
        if (!events.empty() && event.t < events.back().t)
            throw InputScriptError(where + "\"t\" goes back in time (entries must be in order)");
        events.push_back(event);
    }
    return events;
}

std::vector<InputScriptEvent> LoadInputScript(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw InputScriptError(name + ": not a readable file");
    if (std::filesystem::file_size(path, error) > kMaxScriptBytes)
        throw InputScriptError(name + ": larger than 16 MiB");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw InputScriptError(name + ": cannot be read");
    try {
        return ParseInputScript(text.str());
    } catch (const InputScriptError& bad) {
        throw InputScriptError(name + ": " + bad.what());
    }
}

std::string FormatInputScript(const std::vector<InputScriptEvent>& events) {
    std::string text = "[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        text += i == 0 ? "\n  " : ",\n  ";
        text += EntryOf(events[i]).dump();
    }
    text += events.empty() ? "]\n" : "\n]\n";
    return text;
}

// [player]

InputScriptPlayer::InputScriptPlayer(std::vector<InputScriptEvent> events)
    : events_(std::move(events)) {}

void InputScriptPlayer::PollInput(Engine& engine) {
    std::vector<InputScriptEvent> releases;
    releases.swap(pending_releases_);
    for (InputScriptEvent& release : releases)
        Queue(engine, release);
    const double now = FrameStart(engine);
    while (next_ < events_.size() && events_[next_].t <= now + kTimeSlack) {
        const InputScriptEvent& event = events_[next_++];
        if (event.tap || event.kind == InputScriptEvent::Kind::CLICK) {
            InputScriptEvent press = event;
            press.tap = false;
            press.down = true;
            press.kind = event.kind == InputScriptEvent::Kind::CLICK ? InputScriptEvent::Kind::MOUSE
                                                                     : InputScriptEvent::Kind::KEY;
            Queue(engine, press);
            InputScriptEvent release = press;
            release.down = false;
            pending_releases_.push_back(release);
        } else {
            Queue(engine, event);
        }
    }
}

void InputScriptPlayer::Queue(Engine& engine, const InputScriptEvent& event) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) {
        // No video at all: straight into the engine's input (points taken as they are).
        Input& input = engine.GetInput();
        switch (event.kind) {
            case InputScriptEvent::Kind::KEY:
                event.down ? input.PushKeyDown(event.key) : input.PushKeyUp(event.key);
                break;
            case InputScriptEvent::Kind::CLICK:
            case InputScriptEvent::Kind::MOUSE:
                input.PushMousePosition(event.point);
                input.PushMouseButton(MouseButton::LEFT, event.down);
                break;
            case InputScriptEvent::Kind::TOUCH:
                input.PushTouch(event.finger, event.point, event.phase);
                break;
        }
        return;
    }
    const Uint32 window_id = SDL_GetWindowID(window);
    SDL_Event sdl{};
    switch (event.kind) {
        case InputScriptEvent::Kind::KEY: {
            sdl.type = event.down ? SDL_KEYDOWN : SDL_KEYUP;
            sdl.key.windowID = window_id;
            sdl.key.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            sdl.key.keysym.sym = SdlKeycodeFor(event.key);
            sdl.key.keysym.scancode = SDL_GetScancodeFromKey(sdl.key.keysym.sym);
            SDL_PushEvent(&sdl);
            break;
        }
        case InputScriptEvent::Kind::CLICK:
        case InputScriptEvent::Kind::MOUSE: {
            const auto x = static_cast<Sint32>(std::lround(event.point.x));
            const auto y = static_cast<Sint32>(std::lround(event.point.y));
            sdl.type = SDL_MOUSEMOTION;
            sdl.motion.windowID = window_id;
            sdl.motion.x = x;
            sdl.motion.y = y;
            SDL_PushEvent(&sdl);
            sdl = SDL_Event{};
            sdl.type = event.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            sdl.button.windowID = window_id;
            sdl.button.button = SDL_BUTTON_LEFT;
            sdl.button.state = event.down ? SDL_PRESSED : SDL_RELEASED;
            sdl.button.clicks = 1;
            sdl.button.x = x;
            sdl.button.y = y;
            SDL_PushEvent(&sdl);
            break;
        }
        case InputScriptEvent::Kind::TOUCH: {
            int width = 1;
            int height = 1;
            SDL_GetWindowSize(window, &width, &height);
            switch (event.phase) {
                case TouchPhase::BEGAN:
                    sdl.type = SDL_FINGERDOWN;
                    break;
                case TouchPhase::MOVED:
                case TouchPhase::STATIONARY:
                    sdl.type = SDL_FINGERMOTION;
                    break;
                case TouchPhase::ENDED:
                case TouchPhase::CANCELED:
                    sdl.type = SDL_FINGERUP;
                    break;
            }
            sdl.tfinger.windowID = window_id;
            sdl.tfinger.fingerId = event.finger;
            sdl.tfinger.x = event.point.x / static_cast<float>(std::max(1, width));
            sdl.tfinger.y = event.point.y / static_cast<float>(std::max(1, height));
            sdl.tfinger.pressure = 1.0f;
            SDL_PushEvent(&sdl);
            QueueTouchPointer(window_id, event);
            break;
        }
    }
}

void InputScriptPlayer::QueueTouchPointer(std::uint32_t window_id, const InputScriptEvent& event) {
    // A touch screen's first finger also moves and presses the pointer (SDL's
    // touch-to-mouse events, marked SDL_TOUCH_MOUSEID), and the UI's buttons
    // listen to the pointer: without them a scripted tap would press nothing.
    const bool begins = event.phase == TouchPhase::BEGAN;
    if (pointer_finger_ < 0 ? !begins : event.finger != pointer_finger_)
        return;
    const auto x = static_cast<Sint32>(std::lround(event.point.x));
    const auto y = static_cast<Sint32>(std::lround(event.point.y));
    SDL_Event sdl{};
    sdl.type = SDL_MOUSEMOTION;
    sdl.motion.windowID = window_id;
    sdl.motion.which = SDL_TOUCH_MOUSEID;
    sdl.motion.x = x;
    sdl.motion.y = y;
    SDL_PushEvent(&sdl);
    const bool ends = event.phase == TouchPhase::ENDED || event.phase == TouchPhase::CANCELED;
    if (!begins && !ends)
        return;
    pointer_finger_ = begins ? event.finger : -1;
    sdl = SDL_Event{};
    sdl.type = begins ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    sdl.button.windowID = window_id;
    sdl.button.which = SDL_TOUCH_MOUSEID;
    sdl.button.button = SDL_BUTTON_LEFT;
    sdl.button.state = begins ? SDL_PRESSED : SDL_RELEASED;
    sdl.button.clicks = 1;
    sdl.button.x = x;
    sdl.button.y = y;
    SDL_PushEvent(&sdl);
}

// [recorder]

InputScriptRecorder::InputScriptRecorder(Engine& engine, Window& window)
    : events_(std::make_shared<std::vector<InputScriptEvent>>()) {
    window.AddEventListener([&engine, &window, events = events_](const SDL_Event& sdl) {
        InputScriptEvent event;
        event.t = std::max(0.0, FrameStart(engine));
        switch (sdl.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const std::optional<Key> key = KeyFromSdl(sdl.key.keysym.sym);
                if (!key || sdl.key.repeat != 0)
                    return;
                event.kind = InputScriptEvent::Kind::KEY;
                event.key = *key;
                event.down = sdl.type == SDL_KEYDOWN;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (sdl.button.button != SDL_BUTTON_LEFT || sdl.button.which == SDL_TOUCH_MOUSEID)
                    return;
                event.kind = InputScriptEvent::Kind::MOUSE;
                event.point = {static_cast<float>(sdl.button.x), static_cast<float>(sdl.button.y)};
                event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const PixelSize size = window.WindowSize();
                event.kind = InputScriptEvent::Kind::TOUCH;
                event.point = {sdl.tfinger.x * static_cast<float>(size.width),
                               sdl.tfinger.y * static_cast<float>(size.height)};
                event.finger =
                    static_cast<int>(std::clamp<SDL_FingerID>(sdl.tfinger.fingerId, 0, 9));
                event.phase = sdl.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                              : sdl.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                         : TouchPhase::MOVED;
                break;
            }
            default:
                return;
        }
        events->push_back(event);
    });
}

}  // namespace platform::gfx
