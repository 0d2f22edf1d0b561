/*
 * Parses JSON text through a SAX handler that counts nesting and passes each event on to the
 * library's tree builder. Failures inside the parser are gathered in the handler's error text, and
 * ParseJson turns them into an empty result plus a message. The remaining functions read a file
 * through ParseJson or make short texts for error messages.
 */
#include "platform/data/JsonRead.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The library's own tree builder, stopped as soon as the nesting passes the limit.
class DepthLimitedBuilder {
public:
    using json = nlohmann::json;
    // The builder writes into root, which must outlive it. Passing false asks it to report errors
    // by returning false instead of throwing.
    DepthLimitedBuilder(json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) { return dom_.key(v); }
    // Enter runs first, so a container beyond the limit is never added to the tree.
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        // Overflowing numbers arrive here as out_of_range, syntax faults as parse_error.
        const std::string what = ex.what();
        error =
            (what.find("out_of_range") != std::string::npos ? "number out of range: " : "malformed JSON: ") +
            what;
        return dom_.parse_error(0, std::string(), ex);
    }

    std::string error;

private:
    // Returning false makes sax_parse stop at once. With a limit of 2, "[[" is accepted and the
    // third "[" raises the depth to 3 and ends the parse.
    bool Enter() {
        if (++depth_ <= maxDepth_) return true;
        error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    nlohmann::json out;
    DepthLimitedBuilder builder(out, maxDepth);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        // Size checks inside the library's builder throw even when asked not to.
        builder.error = std::string("malformed JSON: ") + e.what();
    }
    // Either sign of failure discards the partly built value.
    if (!ok || !builder.error.empty()) {
        error = builder.error.empty() ? "malformed JSON" : builder.error;
        return std::nullopt;
    }
    return out;
}

std::optional<nlohmann::json> ReadJsonFileText(const std::string& path, std::string& error, int maxDepth) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = ParseJson(ss.str(), error, maxDepth);
    if (!j) error = path + ": " + error;
    return j;
}

std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars) {
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw while
    // an error message is being put together.
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit counts bytes, and the dots come on top of it: with 120, a longer text becomes 123
    // bytes.
    if (s.size() > maxChars) {
        s.resize(maxChars);
        s += "...";
    }
    return s;
}

// A value that isn't an object gives an empty result, the same as an object with only known keys.
std::string UnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& known) {
    std::string out;
    if (!object.is_object()) return out;
    for (const auto& [k, v] : object.items()) {
        bool found = false;
        for (std::string_view n : known) found = found || n == k;
        if (found) continue;
        if (!out.empty()) out += ", ";
        out += "'" + k + "'";
    }
    return out;
}

}  // namespace platform
