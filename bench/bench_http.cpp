// 100 concurrent small requests through the engine HTTP client to the dev back end over TLS.
// Prints requests per second per round and fails when any reply is lost or wrong.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "support/DevServerFixture.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Seeds a local server with one user's record, then fetches that record in bursts and times each
// burst. main first runs a pass that replaces the client before every round, then a pass that
// keeps the client left by the last of those rounds. Each round queues its requests, waits for
// them to settle and returns its counts, which main adds up into the exit status.
constexpr int kRequests = 100;
constexpr int kRounds = 5;

struct Round {
    int answered = 0;
    int ok = 0;
    double seconds = 0;
};

// Queues the whole batch before waiting, so the time runs from before the first request is built
// until settle returns. A reply counts in ok only when its body equals record in full; an answered
// but shortened one raises answered alone.
Round runRound(testsupport::DevServerFixture& server, const std::string& auth, const std::string& record) {
    Round round;
    auto start = std::chrono::steady_clock::now();
    HttpClient* client = HttpClient::getInstance();
    for (int i = 0; i < kRequests; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(server.apiUrl("/api/v1.0/record"));
        request->setHeaders({"Code: bench", auth, "appVersion: 1.0.0"});
        request->setTag(std::to_string(i));
        request->setResponseCallback([&round, &record](HttpClient*, HttpResponse* response) {
            ++round.answered;
            if (response->isSucceed() && response->getResponseCode() == 200 &&
                response->getResponseDataString() == record) {
                ++round.ok;
            }
        });
        client->send(request);
        request->release();
    }
    bool settled = client->settle(std::chrono::seconds(60));
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!settled) std::fprintf(stderr, "bench_http: replies still pending after 60 s\n");
    return round;
}

}  // namespace

int main() {
    engine::MainThreadQueue::instance().setMainThread(std::this_thread::get_id());
    testsupport::DevServerFixture server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_http: the dev back end did not start\n");
        return 1;
    }
    const std::string record = "{\"dataAcquisition\":{\"allStarCout\":\"12\"},\"pad\":\"" + std::string(200, 'a') + "\"}";
    server->setRecord("10001", record);
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;

    int lost = 0;
    std::printf("%d concurrent GET /api/v1.0/record over TLS to 127.0.0.1 (engine HttpClient, dev back end)\n",
                kRequests);
    for (int pass = 0; pass < 2; ++pass) {
        bool cold = pass == 0;
        for (int r = 0; r < kRounds; ++r) {
            if (cold) {
                HttpClient::destroyInstance();  // fresh connections: every round pays the handshakes
                HttpClient::getInstance()->setExtraCaFile(server.caFile());
            }
            Round round = runRound(server, auth, record);
            // Missing and wrong replies count alike: 97 ok of 100 adds 3 to lost.
            lost += kRequests - round.ok;
            // The rate counts good replies only, so 100 ok in 50 ms prints 2000 requests/s.
            std::printf("  %s round %d: %3d/%d ok in %7.1f ms = %8.0f requests/s\n", cold ? "cold" : "warm", r + 1,
                        round.ok, kRequests, round.seconds * 1000, round.ok / round.seconds);
        }
    }
    // Ends the client while the server still runs; server is destroyed later, when main returns.
    HttpClient::destroyInstance();
    std::printf("lost or wrong replies: %d\n", lost);
    return lost == 0 ? 0 : 1;
}
