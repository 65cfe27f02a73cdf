#include "common/Language.h"

#include <algorithm>

namespace {

// Each has all 44 names and their spoken files; the tests hold the two together.
const std::vector<std::string> kAvailable = {"en", "de", "fr", "es", "it", "pt", "nl", "pl"};

std::string& currentCode() {
    static std::string code = Language::kFallback;
    return code;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

const std::vector<std::string>& Language::available() { return kAvailable; }

bool Language::isAvailable(std::string_view code) {
    return std::find(kAvailable.begin(), kAvailable.end(), code) != kAvailable.end();
}

std::string Language::ofLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a tag: language[-script][-region].
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), isAsciiLetter))
        return {};  // also "C" and "POSIX": no language chosen at all
    std::string code(language);
    for (char& c : code) c = static_cast<char>(c | 0x20);
    return code;
}

std::string Language::choose(std::string_view requested, const std::vector<std::string>& systemLocales) {
    if (std::string asked = ofLocale(requested); isAvailable(asked)) return asked;
    for (const std::string& locale : systemLocales) {
        if (locale.empty()) continue;
        // The first one set is the system's choice, even when it names no language we have.
        std::string code = ofLocale(locale);
        return isAvailable(code) ? code : kFallback;
    }
    return kFallback;
}

const std::string& Language::current() { return currentCode(); }

void Language::setCurrent(std::string_view code) { currentCode() = isAvailable(code) ? std::string(code) : kFallback; }

std::string Language::folder(std::string_view code) {
    if (code == kFallback || !isAvailable(code)) return {};
    return std::string(code);
}

std::vector<std::string> Language::searchPaths(const std::string& resourceFolder, std::string_view code) {
    const std::string own = folder(code);
    if (own.empty()) return {resourceFolder};
    return {resourceFolder + "/" + own, resourceFolder};
}
