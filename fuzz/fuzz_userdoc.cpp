// Feeds bytes to the user document parser, as the record and as the pending-events list, and
// runs the record's in-memory readers and writers (star counts, device id, pet item draw) over
// whatever was accepted. Nothing is saved: loading and saving the files is the unit tests' work.
// Besides not crashing, an accepted document and the record after the writers must give back
// compact JSON that parses to a document of the same kind and size.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& root() { return fuzzscratch::folder("fuzz-userdoc"); }

// The item table of the pet draw, favouring clothing and jewellery (the draws that read the
// record's owned items).
void writeResources(const fs::path& res) {
    engine::ValueMap total{{"body", engine::Value("500")}, {"jewelry", engine::Value("500")}};
    engine::ValueMap items{{"1", engine::Value("500")}, {"2", engine::Value("500")}};
    engine::ValueMap prob{{"total", engine::Value(total)}, {"body", engine::Value(items)},
                          {"jewelry", engine::Value(items)}};
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory((res / "Data").string());
    files->writeValueMapToFile(prob, (res / "Data/ProbabilityMonth1.plist").string());
}

// The document's compact text parses back as the same kind of document. (Numbers may move by
// the parser's rounding, so the values are not compared.)
void expectRoundTrip(const rapidjson::Document& doc, rapidjson::Type kind, const char* what) {
    std::string text = userdoc::compact(doc);
    rapidjson::Document again;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(text, kind, again, failure) ||
        (kind == rapidjson::kArrayType ? again.Size() != doc.Size() : again.MemberCount() != doc.MemberCount())) {
        std::fprintf(stderr, "%s does not give back its compact text: %s\n", what, failure.reason.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root();
    engine::setLogToStderr(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot((root() / "res").string() + "/");
    files->setWritablePath((root() / "run").string() + "/");
    writeResources(root() / "res");
    Global::getInstance()->setDeviceIdStr("fuzz-device");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // First byte: record or events; the rest is the document.
    const bool events = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(text, events ? rapidjson::kArrayType : rapidjson::kObjectType, doc, failure)) {
        if (!doc.IsNull()) {
            std::fprintf(stderr, "a refused text changed the document\n");
            std::abort();
        }
        return 0;
    }
    const rapidjson::Type kind = events ? rapidjson::kArrayType : rapidjson::kObjectType;
    expectRoundTrip(doc, kind, "an accepted document");

    Global* global = Global::getInstance();
    SLInfoForJsonManager* manager = global->getUserDataManager();
    if (events) {
        manager->getUserDataDoc()->Swap(doc);
        for (const rapidjson::Value& event : manager->getUserDataDoc()->GetArray()) {
            userdoc::text(&event, "op");
            userdoc::leadingInt(&event, "value");
        }
        return 0;
    }

    rapidjson::Document& record = *manager->getUserInfoDoc();
    record.Swap(doc);
    global->getStatisticsStar();
    manager->updateStarCount();
    global->saveDeviceId();
    global->getRandItemVector(3);
    userdoc::leadingInt(userdoc::member(&record, "user"), "gameSurplusTime");
    expectRoundTrip(record, kind, "the record after its writers");
    return 0;
}
