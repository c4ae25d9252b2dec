#include "domain/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

TEST(UrlTest, AcceptsTheGrammarAndKeepsTheText) {
    const std::vector<std::string> valid = {
        "https://example.com",
        "https://example.com/",
        "HTTPS://Example.COM:8443/a/b?x=1&y=2#frag",
        "http://user:pass@example.com:80/p",
        "http://[::1]/",
        "http://[2001:db8::7]:8080/x",
        "http://[::ffff:192.0.2.1]/",
        "http://[v7.abc:def]/",
        "http://192.168.0.1/",
        "http://example.com:/empty-port",
        "http://ex%41mple.com/%7Euser",
        "mailto:someone@example.com",
        "file:///etc/hosts",
        "urn:isbn:0451450523",
        "/relative/path?q",
        "relative/path",
        "?only-query",
        "#only-fragment",
        "",
        "//example.com/x",
        "a+b-c.d:rest",
        "https://example.com/?q=a/b?c#x/y?z",
    };
    for (const auto& text : valid) {
        const auto url = Url::parse(text);
        ASSERT_TRUE(url.has_value()) << text;
        EXPECT_EQ(url->text(), text);
        const auto again = Url::parse(url->text());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *url);
    }
}

TEST(UrlTest, RefusesTextOutsideTheGrammar) {
    const std::vector<std::string> invalid = {
        "https://exa mple.com",
        "https://example.com/\x01",
        "https://example.com/\xE6\x97\xA5",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/%",
        "https://example.com:80a/",
        "http://[::1/",
        "http://[1::2::3]/",
        "http://[12345::]/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[::256.0.0.1]/",
        "http://exa<mple.com/",
        "1http://example.com",
        ":no-scheme",
        "ht tp://x",
        "a:b:c/%G0",
        "https://example.com/#frag#again",
        "https://example.com/\\path",
        "http://us er@host/",
        "https://example.com/\"quoted\"",
    };
    for (const auto& text : invalid) {
        EXPECT_FALSE(Url::parse(text).has_value()) << text;
    }
}

TEST(UrlTest, SplitsComponents) {
    const auto url = Url::parse("HTTPS://me@Example.com:8443/a/b?x=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "HTTPS");
    EXPECT_TRUE(url->hasScheme("https"));
    EXPECT_FALSE(url->hasScheme("http"));
    EXPECT_EQ(url->userInfo(), std::optional<std::string>("me"));
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), std::optional<int>(8443));
    EXPECT_EQ(url->path(), "/a/b");
    EXPECT_EQ(url->query(), std::optional<std::string>("x=1"));
    EXPECT_EQ(url->fragment(), std::optional<std::string>("top"));

    const auto bare = Url::parse("https://example.com");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->path(), "");
    EXPECT_FALSE(bare->query());
    EXPECT_FALSE(bare->fragment());
    EXPECT_FALSE(bare->port());

    const auto v6 = Url::parse("http://[::1]:99999/");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host(), "[::1]");
    EXPECT_FALSE(v6->port()) << "a port beyond 65535 is not a port";
    EXPECT_EQ(v6->portText(), std::optional<std::string>("99999"));

    const auto relative = Url::parse("/x");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->scheme(), "");
    EXPECT_FALSE(relative->hasAuthority());
}

TEST(UrlTest, EqualityIsByText) {
    EXPECT_NE(*Url::parse("https://example.com"), *Url::parse("https://example.com/"));
    EXPECT_NE(*Url::parse("https://example.com"), *Url::parse("HTTPS://example.com"));
}

} // namespace
} // namespace kivo
