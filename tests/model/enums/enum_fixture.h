#pragma once

#include "data_framework/records/zym_data_client.h"
#include "model/enums/enum_localization.h"
#include "model/enums/enum_registration.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <optional>

// Every test starts from a registry holding all enumerations with English names and a
// navigation context whose localisation the test may switch.
class EnumTest : public ::testing::Test {
 protected:
  using Language = enum_localization::EnumLanguage;

  testsupport::ScopedDataContext dataContext_;

  void SetUp() override {
    client().setNavigationContextProbe([] { return true; });
    useContextLanguage(Language::english);
    model::registerEnumerations(client());
  }

  void TearDown() override { enum_localization::setLocalizationSource({}); }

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
