#pragma once

#include <string>
#include <string_view>
#include <vector>

// The language the animals' names are written and spoken in. Plain C++ with
// no engine underneath, so the desktop start-up, the browser build and the
// resource generator share one list and one rule.
class Language {
public:
    static constexpr const char* kFallback = "en";

    // Two-letter codes of every language the game speaks, English first.
    static const std::vector<std::string>& available();
    static bool isAvailable(std::string_view code);

    // The language part of a locale or a language tag, in lower case:
    // "de_AT.UTF-8@euro", "de-AT" and "DE" all give "de"; "C", "POSIX" and
    // anything that is not a language give "".
    static std::string ofLocale(std::string_view locale);

    // The rule: `requested` (--language, ?lang=) when it names a language the
    // game has, else the system's locale when that does, else English. The
    // system's locale is the first non-empty one of `systemLocales`: LC_ALL,
    // LC_MESSAGES and LANG in that order, or navigator.language in a browser.
    static std::string choose(std::string_view requested, const std::vector<std::string>& systemLocales);

    // The language of this run: English until start-up sets another.
    static const std::string& current();
    // Only codes from available() are taken; anything else leaves English.
    static void setCurrent(std::string_view code);

    // The folder of the language's own files inside a resource folder: ""
    // for English, whose files are the game's own, "de" for German.
    static std::string folder(std::string_view code);
    // The search paths of a resource folder ("ipadhd") in a language: its
    // own folder first ("ipadhd/de"), then the folder itself, so the same
    // name finds the German "sounds/3.mp3" and the one shared "ui/close.png".
    static std::vector<std::string> searchPaths(const std::string& resourceFolder, std::string_view code);

private:
    Language() = delete;
};
