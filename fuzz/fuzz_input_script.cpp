// The headless runner's input scripts over arbitrary bytes.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetConsole(false);
    std::string error;
    const auto script =
        app::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script && error.empty()) __builtin_trap();  // a refusal always says why
    fuzz::ForgetLogs();
    return 0;
}
