#pragma once

#include "data_framework/records/zym_data_client.h"
#include "model/enums/enum_localization.h"
#include "model/enums/enum_registration.h"

#include <gtest/gtest.h>

#include <optional>

// Every test starts from a registry holding all enumerations with English names and a
// navigation context whose localisation the test may switch.
class EnumTest : public ::testing::Test {
 protected:
  using Language = enum_localization::EnumLanguage;

  void SetUp() override {
    client().resetForTesting();
    client().hasNavigationContext = [] { return true; };
    useContextLanguage(Language::english);
    model::registerEnumerations(client());
  }

  void TearDown() override {
    enum_localization::setLocalizationSource({});
    client().hasNavigationContext = nullptr;
    client().resetForTesting();
  }

  static zym::ZymDataClient& client() { return zym::ZymDataClient::client(); }

  static void useContextLanguage(Language language) {
    enum_localization::setLocalizationSource(
        {.contextLocalization = [language] { return std::optional<Language>(language); },
         .rootLocale = {}});
  }

  // Switches the language and refreshes the registry as a change of language does.
  void switchLanguage(Language language) {
    useContextLanguage(language);
    client().initializeEnums();
  }
};
