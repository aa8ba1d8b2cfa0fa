#pragma once

namespace zym {

// How itemPagePost saves the record its page edits.
struct ZymItemPagePostOptions final {
  // Leave the item page once posted (else keep editing a fresh copy).
  bool goBack = true;
  // Check the record's field values before posting.
  bool useValidation = true;
  // Show a failed post to the user (when the controller shows post errors at all).
  bool enableShowException = true;
};

}  // namespace zym
