#include "cos/cos_filters.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "cos/filter_ascii.h"
#include "cos/filter_flate.h"
#include "cos/filter_lzw.h"
#include "cos/filter_predictor.h"
#include "cos/filter_run_length.h"
#include "cos/pdf_errors.h"
#include "zip/zlib_gzip.h"

namespace quorvel::pdf {
namespace {

// One step of the filter chain: the name and its parameters (null when it has none).
struct FilterStep {
    std::string name;
    CosObject params;
};

CosObject resolved(const CosObject* value, const CosFilters::Resolver& resolve) {
    if (value == nullptr) {
        return CosObject();
    }
    if (value->isRef()) {
        return resolve ? resolve(*value) : CosObject();
    }
    return *value;
}

const CosObject* entry(const CosDict& dict, std::string_view key, std::string_view abbreviation) {
    const CosObject* value = dict.get(key);
    return value != nullptr ? value : dict.get(abbreviation);
}

std::vector<FilterStep> filterSteps(const CosDict& dict, const CosFilters::Resolver& resolve) {
    const CosObject filter = resolved(entry(dict, "Filter", "F"), resolve);
    const CosObject parms = resolved(entry(dict, "DecodeParms", "DP"), resolve);
    std::vector<CosObject> names;
    std::vector<CosObject> params;
    if (filter.isName()) {
        names.push_back(filter);
        params.push_back(parms.isArray() && !parms.asArray().empty() ? resolved(&parms.asArray()[0], resolve) : parms);
    } else if (filter.isArray()) {
        if (filter.asArray().size() > kMaxStreamFilters) {
            throw CosFormatException("stream has more than " + std::to_string(kMaxStreamFilters) + " filters");
        }
        for (std::size_t i = 0; i < filter.asArray().size(); ++i) {
            names.push_back(resolved(&filter.asArray()[i], resolve));
            params.push_back(parms.isArray() && i < parms.asArray().size() ? resolved(&parms.asArray()[i], resolve)
                             : i == 0 && parms.isDict()                   ? parms
                                                                          : CosObject());
        }
    } else if (!filter.isNull()) {
        throw CosFormatException("invalid stream filter entry");
    }
    std::vector<FilterStep> steps;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].isName()) {
            throw CosFormatException("invalid stream filter entry");
        }
        steps.push_back({names[i].asName().text, params[i]});
    }
    return steps;
}

std::optional<std::int64_t> intParam(const CosObject& params, std::string_view key, const CosFilters::Resolver& resolve) {
    if (!params.isDict()) {
        return std::nullopt;
    }
    const CosObject value = resolved(params.asDict().get(key), resolve);
    if (!value.isNumber()) {
        return std::nullopt;
    }
    return value.asNumber().intValue();
}

PredictorParams predictorParams(const CosObject& params, const CosFilters::Resolver& resolve) {
    PredictorParams result;
    result.predictor = intParam(params, "Predictor", resolve).value_or(result.predictor);
    result.colors = intParam(params, "Colors", resolve).value_or(result.colors);
    result.bitsPerComponent = intParam(params, "BitsPerComponent", resolve).value_or(result.bitsPerComponent);
    result.columns = intParam(params, "Columns", resolve).value_or(result.columns);
    return result;
}

Bytes runStep(const FilterStep& step, Bytes data, const CosFilters::Resolver& resolve, std::size_t maxOutput) {
    const std::string& name = step.name;
    if (name == "FlateDecode" || name == "Fl") {
        return undoPredictor(decodeFlate(data, maxOutput), predictorParams(step.params, resolve));
    }
    if (name == "LZWDecode" || name == "LZW") {
        const std::int64_t early = intParam(step.params, "EarlyChange", resolve).value_or(1);
        return undoPredictor(decodeLzw(data, early, maxOutput), predictorParams(step.params, resolve));
    }
    if (name == "ASCIIHexDecode" || name == "AHx") {
        return decodeAsciiHex(data, maxOutput);
    }
    if (name == "ASCII85Decode" || name == "A85") {
        return decodeAscii85(data, maxOutput);
    }
    if (name == "RunLengthDecode" || name == "RL") {
        return decodeRunLength(data, maxOutput);
    }
    if (name == "Crypt") {
        return data;
    }
    throw CosFormatException("unsupported filter /" + name);
}

}  // namespace

Bytes CosFilters::decode(const CosDict& dict, std::span<const std::uint8_t> raw, const Resolver& resolve,
                         std::size_t maxOutput) {
    try {
        const std::vector<FilterStep> steps = filterSteps(dict, resolve);
        Bytes data(raw.begin(), raw.end());
        for (const FilterStep& step : steps) {
            data = runStep(step, std::move(data), resolve, maxOutput);
        }
        return data;
    } catch (const CosFormatException&) {
        throw;
    } catch (...) {
        throw CosFormatException("stream decoding failed: " + failureKindName(std::current_exception()));
    }
}

Bytes CosFilters::decode(const CosStream& stream, const Resolver& resolve) {
    return decode(stream.dict(), stream.data(), resolve);
}

std::optional<InflateSession> CosFilters::inflateSession(const CosStream& stream, const Resolver& resolve) {
    const CosObject filter = resolved(entry(stream.dict(), "Filter", "F"), resolve);
    const auto isFlate = [](const CosObject& value) { return value.isName("FlateDecode") || value.isName("Fl"); };
    const bool flate = isFlate(filter) || (filter.isArray() && filter.asArray().size() == 1 &&
                                           isFlate(resolved(&filter.asArray()[0], resolve)));
    if (!flate) {
        return std::nullopt;
    }
    CosObject parms = resolved(entry(stream.dict(), "DecodeParms", "DP"), resolve);
    if (parms.isArray()) {
        parms = parms.asArray().empty() ? CosObject() : resolved(&parms.asArray()[0], resolve);
    }
    const std::int64_t predictor = intParam(parms, "Predictor", resolve).value_or(1);
    if (predictor == 2 || predictor > 9) {
        return std::nullopt;
    }
    return InflateSession(stream.data());
}

CosStream makeStream(Bytes data, std::optional<CosDict> dict) {
    CosDict streamDict = dict ? std::move(*dict) : CosDict();
    if (!streamDict.contains("Filter") && data.size() > kMakeStreamMinCompressed) {
        Bytes compressed = zip::zlibEncode(data);
        if (compressed.size() < data.size()) {
            streamDict.set("Filter", CosObject::name("FlateDecode"));
            return CosStream(std::move(streamDict), std::move(compressed));
        }
    }
    return CosStream(std::move(streamDict), std::move(data));
}

}  // namespace quorvel::pdf
