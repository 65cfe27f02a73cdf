#pragma once

#include <string>

#include "common/Language.h"

// The run's language for one test, English again afterwards.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const std::string& code) { Language::setCurrent(code); }
    ~ScopedLanguage() { Language::setCurrent(Language::kFallback); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};
