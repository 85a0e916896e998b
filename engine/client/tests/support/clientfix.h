// A client engine object connected to a scripted peer and opened on the
// interface tests' description set, with a notification manager that
// records what the object tells the program. The suite runs over each
// client back-end a program instantiates it with (routes_test.cpp,
// spx/spxroutes_test.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/peer.h"
#include "support/routes.h"
#include "vodex/client/vxclient.h"

namespace clienttest {

struct NOTICE {
    short cancel, message, file, wParam;
    intptr_t lParam;
    short user;
    uint32_t modif;
};

class CRECORDINGNOTIF : public VodexCore::VODEXNOTIFMANAGERINTF {
public:
    std::vector<NOTICE> notices;
    int waitBegins = 0, waitEnds = 0;
    std::function<short(const NOTICE&)> answer;
    short MessProc(short, short cancel, short message, short file, short wParam, intptr_t lParam, short user,
                   uint32_t modif) override
    {
        NOTICE n{cancel, message, file, wParam, lParam, user, modif};
        notices.push_back(n);
        return answer ? answer(n) : 0;
    }
    short WaitBegin(short, short, short, short) override
    {
        ++waitBegins;
        return 0;
    }
    void WaitEnd(short, short, short, short) override { ++waitEnds; }
    int IsWaiting() override { return 0; }
    // Messages of a kind, in order.
    std::vector<NOTICE> Of(short message) const;
};

constexpr short F_ARTICLE = 0, F_FAMILLE = 1;
constexpr short IAR_REF = 0, IAR_NO = 1, IFA_CODE = 2;
constexpr unsigned ARTICLE_LEN = 32; // stored record of F_ARTICLE: 20 + 4 + 8

// The steps of a connect and an open of the test set.
std::vector<STEP> OpenSteps(short mode = 1, uint16_t maxAux = 16);

// A back-end the suite runs over.
struct CLIENTROUTE {
    ROUTE route;
    // Its manager started, a client engine object of the back-end.
    std::unique_ptr<VodexCore::VodexClient::CVXCLIENT> (*make)(VodexCore::VODEXNOTIFMANAGERINTF* notif);
    // The code of a call that finds the peer gone.
    short lost;
};
std::string ClientRouteName(const ::testing::TestParamInfo<CLIENTROUTE>& info);

class ClientTest : public ::testing::TestWithParam<CLIENTROUTE> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The base's path as the program names it; as the open request carries
    // it (for SPX, on the server's volume).
    std::string BasePath() const;
    std::string ServerPath() const;
    // The connect request's station word (the NetWare connection number
    // for SPX).
    uint16_t Station() const;
    // Connects and opens the client with the peer running `steps` after the
    // connect and open.
    void Open(std::vector<STEP> steps, short mode = 1, uint16_t maxAux = 16);
    // One engine call on the client, as the interface brackets it; the code
    // of its failure, else 0 (the operation's own result goes to `result`).
    short Call(short op, short file, const std::function<void(VodexCore::VodexClient::CVXCLIENT&)>& work);
    // The requests after the connect and the open; ends the client.
    std::vector<BYTES> Sent();

    std::unique_ptr<CSCRIPTPEER> peer;
    std::unique_ptr<CPORTSETTING> port;
    CRECORDINGNOTIF notif;
    std::unique_ptr<VodexCore::VodexClient::CVXCLIENT> client;
};

} // namespace clienttest
