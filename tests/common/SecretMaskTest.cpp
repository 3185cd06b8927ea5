/*
 * Checks that password values are replaced by six asterisks, both at any depth of a JSON value and
 * in URL query strings, with everything else left as it was.
 */
#include <gtest/gtest.h>

#include "common/SecretMask.h"

TEST(SecretMask, HidesPasswordMembersAtAnyDepth) {
    const nlohmann::json file = {{"vantorix", {{"PassWord", "b0f2"}, {"UserName", "u"}}},
                                 {"other", nlohmann::json::array({{{"pwd", "x"}}})}};
    const nlohmann::json expected = {{"vantorix", {{"PassWord", "******"}, {"UserName", "u"}}},
                                     {"other", nlohmann::json::array({{{"pwd", "******"}}})}};
    EXPECT_EQ(maskSecrets(file), expected);
}

// After percent-decoding, a key matches only if it equals pwd or PassWord exactly. p%77d is
// masked, while P%57D and pwdx are not. A bare pwd with no = stays as it is, while pwd= with an
// empty value still gets the mask.
TEST(SecretMask, HidesOnlyThePasswordValueOfAQuery) {
    const struct {
        const char* url;
        const char* masked;
    } cases[] = {
        {"http://h/p?username=a&pwd=s%20e&mac=00", "http://h/p?username=a&pwd=******&mac=00"},
        {"http://h/p?pwd=secret", "http://h/p?pwd=******"},
        {"http://h/p?mac=00%3A0A&pwdx=1", "http://h/p?mac=00%3A0A&pwdx=1"},
        {"/p?pwd=", "/p?pwd=******"},
        {"/p?p%77d=secret&P%57D=x", "/p?p%77d=******&P%57D=x"},
        {"/p?pwd=a&pwd=b&PassWord=c", "/p?pwd=******&pwd=******&PassWord=******"},
        {"/p?pwdx=a&xpwd=b&&pwd", "/p?pwdx=a&xpwd=b&&pwd"},
        {"http://h/p?", "http://h/p?"},
        {"http://h/p", "http://h/p"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maskSecretInQuery(c.url), c.masked) << c.url;
    }
}
