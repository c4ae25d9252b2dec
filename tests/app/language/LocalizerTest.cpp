#include "app/language/Localizer.h"
#include "app/language/LocalizedStrings.h"
#include "domain/BlockRuleValidator.h"
#include "domain/KivoMacOSConstants.h"
#include "domain/Text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kivo {
namespace {

using Kind = LocalizedString::ArgumentKind;

QString nameOf(LanguagePreference language) {
    return QString::fromUtf8(language.rawValue().data());
}

LocalizedString withSampleArgument(const Strings::KeyInfo& info, const QString& text, qint64 number) {
    switch (info.argument) {
    case Kind::text:
        return {info.key, info.defaultFormat, text};
    case Kind::integer:
        return {info.key, info.defaultFormat, number};
    case Kind::none:
        break;
    }
    return LocalizedString(info.key);
}

class LocalizerTest : public ::testing::Test {
protected:
    Localizer localizer;
};

TEST_F(LocalizerTest, TableHasEveryFamilyWithItsKeys) {
    const std::map<std::string, int> expected{
        {"common", 11},   {"display", 19},     {"domain", 17}, {"erase", 3},       {"groupReorder", 2},
        {"groupRule", 7}, {"menubar", 2},      {"more", 16},   {"nav", 2},         {"onboarding", 3},
        {"pattern", 10},  {"permissions", 25}, {"quit", 1},    {"ruleDetail", 11}, {"rules", 4},
        {"schedule", 16}, {"shield", 6},       {"sidebar", 3}, {"uninstall", 5},   {"unlock", 18},
        {"update", 14},   {"validation", 9},
    };
    std::map<std::string, int> families;
    std::set<std::string> keys;
    int formatted = 0;
    for (const Strings::KeyInfo& info : Strings::allKeys()) {
        const std::string key = info.key;
        EXPECT_TRUE(keys.insert(key).second) << "duplicate " << key;
        ++families[key.substr(0, key.find('.'))];
        formatted += info.argument == Kind::none ? 0 : 1;
    }
    // Seven keys more than the original table: the uninstall warning for a system package, which stays, says
    // what happens and what remains to do (two keys), the More page why updates come from the package
    // manager, the accessibility prompt that a Chromium-family browser must be restarted and that Firefox
    // follows the switch at once, and the notice of browsers running natively on Wayland (its title and
    // message). Five more name the controls of a list's rows with their row for a screen reader. The
    // update window Kivo draws itself for PackageKit has fourteen (three formatted). Thirteen more are for a
    // screen reader and the interface language: the page list's name, the brightness add button's, what the
    // shield waits for and how to end it, and the nine validation messages. One
    // more says on the shield where the desktop keeps it from holding the keyboard. Ten ask on GNOME for
    // Kivo's shell extension: the sheet's title and description, the step in each state and its button.
    EXPECT_EQ(keys.size(), 204u);
    EXPECT_EQ(formatted, 27);
    EXPECT_EQ(families, expected);
}

// The validators' messages were Japanese in every language: Japanese keeps them word for word, the other
// languages have their own.
TEST_F(LocalizerTest, ValidationMessagesAreTheDomainsInJapaneseAndTranslatedElsewhere) {
    using E = BlockRuleValidator::ValidationError;
    for (E error :
         {E::emptyPattern, E::tooBroadPattern, E::tldOnlyPattern, E::patternTooLong, E::emptyGroupName,
          E::groupNameTooLong, E::emptyRedirectURL, E::invalidRedirectURL, E::redirectURLTooLong}) {
        const LocalizedString message = Strings::Validation::message(error);
        const QString japanese = localizer.text(message, LanguagePreference::japanese());
        EXPECT_EQ(japanese.toStdString(), BlockRuleValidator::errorDescription(error));
        for (LanguagePreference language : LanguagePreference::allCases()) {
            if (language != LanguagePreference::japanese()) {
                EXPECT_NE(localizer.text(message, language), japanese) << nameOf(language).toStdString();
            }
        }
    }
}

TEST_F(LocalizerTest, EveryKeyResolvesInEveryLanguageWithItsPlaceholder) {
    for (LanguagePreference language : LanguagePreference::allCases()) {
        ASSERT_TRUE(localizer.hasCatalog(language)) << nameOf(language).toStdString();
        for (const Strings::KeyInfo& info : Strings::allKeys()) {
            SCOPED_TRACE(nameOf(language).toStdString() + " " + info.key);
            const std::optional<QString> format = localizer.catalogFormat(info.key, language);
            ASSERT_TRUE(format.has_value());
            EXPECT_FALSE(format->trimmed().isEmpty());
            EXPECT_EQ(format->count(QStringLiteral("%1")), info.argument == Kind::none ? 0 : 1);
            EXPECT_FALSE(format->contains(QStringLiteral("%@")) || format->contains(QStringLiteral("%lld")));

            const QString resolved =
                localizer.text(withSampleArgument(info, QStringLiteral("Xyz"), 4321), language);
            EXPECT_NE(resolved, QString::fromUtf8(info.key)) << "catalog entry missing, key shown";
            if (info.argument == Kind::text) {
                EXPECT_TRUE(resolved.contains(QStringLiteral("Xyz"))) << resolved.toStdString();
            } else if (info.argument == Kind::integer) {
                EXPECT_TRUE(resolved.contains(QStringLiteral("4321"))) << resolved.toStdString();
            }
            EXPECT_FALSE(resolved.contains(QStringLiteral("%1"))) << resolved.toStdString();
        }
    }
}

TEST_F(LocalizerTest, StaticFunctionsAddressTheirKeys) {
    struct Row {
        const LocalizedString& value;
        const char* key;
    };
    const Row rows[] = {
        {Strings::Common::cancel(), "common.cancel"},
        {Strings::Common::DeleteConfirm::defaultMessage(), "common.deleteConfirm.defaultMessage"},
        {Strings::Display::A11y::brightnessSlider(QStringLiteral("A")), "display.a11y.brightnessSlider"},
        {Strings::Domain::SeedName::blocklist(), "domain.seedName.blocklist"},
        {Strings::Menubar::openKivo(), "menubar.openKivo"},
        {Strings::Unlock::ResetInterval::hours12(), "unlock.resetInterval.hours12"},
        {Strings::Permissions::Automation::title(), "permissions.automation.title"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.value.key(), row.key);
    }
    // Made once and kept: two reads are the same value.
    EXPECT_EQ(&Strings::Rules::emptyTitle(), &Strings::Rules::emptyTitle());
    EXPECT_EQ(Strings::Rules::emptyTitle().defaultValue(), QStringLiteral("rules.emptyTitle"));
}

TEST_F(LocalizerTest, DefaultTextsFillTheirPlaceholder) {
    struct Row {
        LocalizedString value;
        const char* key;
        QString expected;
    };
    const Row rows[] = {
        {Strings::Display::A11y::brightnessSlider(QStringLiteral("DELL U2720Q")),
         "display.a11y.brightnessSlider", QStringLiteral("DELL U2720Q brightness")},
        {Strings::Display::A11y::brightnessPercent(100), "display.a11y.brightnessPercent",
         QStringLiteral("100 percent")},
        {Strings::GroupReorder::A11y::dragHandle(QStringLiteral("Work")), "groupReorder.a11y.dragHandle",
         QStringLiteral("Drag to reorder Work")},
        {Strings::Pattern::normalizationPreview(QStringLiteral("example.com/*")),
         "pattern.normalizationPreview", QStringLiteral("On save: example.com/*")},
        {Strings::Unlock::Summary::wait(-5), "unlock.summary.wait", QStringLiteral("Wait -5 sec")},
        {Strings::Unlock::Summary::backoff(30), "unlock.summary.backoff",
         QStringLiteral("Backoff (30 sec+)")},
        {Strings::Unlock::seconds(45), "unlock.seconds", QStringLiteral("45 sec")},
        {Strings::Shield::A11y::remainingSeconds(7), "shield.a11y.remainingSeconds",
         QStringLiteral("7 seconds remaining")},
        {Strings::Permissions::Accessibility::title(QStringLiteral("Firefox")),
         "permissions.accessibility.title", QStringLiteral("Permission required to block Firefox")},
        {Strings::Permissions::Accessibility::description(QStringLiteral("Firefox")),
         "permissions.accessibility.description",
         QStringLiteral("Firefox does not support AppleScript, so Kivo reads the address bar via the "
                        "**Accessibility** permission.")},
        {Strings::Permissions::Accessibility::step3(QStringLiteral("Firefox")),
         "permissions.accessibility.step3", QStringLiteral("Kivo only reads the address bar of Firefox")},
        {Strings::Permissions::Automation::message(QStringLiteral("Chrome")),
         "permissions.automation.message",
         QStringLiteral("Kivo can't block Chrome.\nEnable Kivo under System Settings > Privacy & Security > "
                        "Automation.")},
        // An argument that looks like a placeholder is data, never expanded again.
        {Strings::GroupReorder::A11y::dragHandle(QStringLiteral("50%1 %@ off")),
         "groupReorder.a11y.dragHandle", QStringLiteral("Drag to reorder 50%1 %@ off")},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.value.key(), row.key);
        EXPECT_EQ(row.value.defaultValue(), row.expected) << row.key;
    }
    const QStringList lines = Strings::Permissions::Automation::message(QStringLiteral("Firefox・Chromium"))
                                  .defaultValue()
                                  .split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Kivo can't block Firefox・Chromium."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Enable Kivo under")));
}

TEST_F(LocalizerTest, KeyMissingFromTheCatalogShowsItsDefault) {
    EXPECT_EQ(localizer.text(LocalizedString("rules.notInTheCatalog"), LanguagePreference::japanese()),
              QStringLiteral("rules.notInTheCatalog"));
    const LocalizedString formatted("shield.notInTheCatalog", "%lld seconds remaining", qint64{7});
    EXPECT_EQ(localizer.text(formatted, LanguagePreference::korean()), QStringLiteral("7 seconds remaining"));
}

TEST_F(LocalizerTest, CatalogArgumentsAreDataToo) {
    const QString text = localizer.text(Strings::Pattern::normalizationPreview(QStringLiteral("a%1b%2")),
                                        LanguagePreference::english());
    EXPECT_EQ(text, QStringLiteral("On save: a%1b%2"));
}

TEST_F(LocalizerTest, OneKeyGivesEachLanguageItsOwnText) {
    std::set<QString> texts;
    for (LanguagePreference language : LanguagePreference::allCases()) {
        texts.insert(localizer.text(Strings::Sidebar::rules(), language));
    }
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(localizer.text(Strings::Menubar::quitKivo(), LanguagePreference::english()),
              QStringLiteral("Quit Kivo"));
    EXPECT_EQ(localizer.text(Strings::Common::cancel(), LanguagePreference::japanese()),
              QStringLiteral("キャンセル"));
    EXPECT_EQ(
        localizer.text(Strings::Shield::A11y::remainingSeconds(3), LanguagePreference::traditionalChinese()),
        QStringLiteral("剩餘 3 秒"));
}

TEST_F(LocalizerTest, SeedNamesAreValidGroupAndTriggerNamesInEveryLanguage) {
    const LocalizedString* seeds[] = {&Strings::Domain::SeedName::blocklist(),
                                      &Strings::Domain::SeedName::sunrise(),
                                      &Strings::Domain::SeedName::sunset()};
    for (LanguagePreference language : LanguagePreference::allCases()) {
        std::set<std::string> names;
        for (const LocalizedString* seed : seeds) {
            const std::string name = localizer.text(*seed, language).toStdString();
            SCOPED_TRACE(std::string(language.rawValue()) + " " + seed->key() + " \"" + name + "\"");
            // The seeded group is edited through the group settings sheet, which refuses what fails here.
            EXPECT_EQ(BlockRuleValidator::validateGroupName(name), std::nullopt);
            EXPECT_LE(Text::characterCount(name), KivoMacOSConstants::maxTriggerNameLength);
            EXPECT_EQ(Text::trimmed(name), name) << "stored names are kept as typed, so no blanks around";
            EXPECT_EQ(name.find('\n'), std::string::npos);
            names.insert(name);
        }
        EXPECT_EQ(names.size(), 3u) << "the three seeds must be told apart when renamed";
    }
}

TEST_F(LocalizerTest, SunriseAndSunsetNamesNeverMeetAcrossLanguages) {
    // A language change renames a trigger whose name is the sunrise name of any language first, else the
    // sunset name of any language: one text in both sets would turn an evening trigger into a morning one.
    std::set<QString> sunrise;
    std::set<QString> sunset;
    for (LanguagePreference language : LanguagePreference::allCases()) {
        sunrise.insert(localizer.text(Strings::Domain::SeedName::sunrise(), language));
        sunset.insert(localizer.text(Strings::Domain::SeedName::sunset(), language));
    }
    for (const QString& name : sunrise) {
        EXPECT_EQ(sunset.count(name), 0u) << name.toStdString();
    }
}

TEST_F(LocalizerTest, CatalogTextsSpeakOfThisDesktop) {
    // Texts are true on a Linux desktop: no other desktop's scripting language or settings pane.
    const QString foreign[] = {QStringLiteral("Apple"),
                               QStringLiteral("macOS"),
                               QStringLiteral("Finder"),
                               QStringLiteral("System Settings"),
                               QStringLiteral("System Preferences"),
                               QStringLiteral("Privacy & Security"),
                               QStringLiteral("システム設定"),
                               QStringLiteral("システム環境設定"),
                               QStringLiteral("プライバシーとセキュリティ"),
                               QStringLiteral("시스템 설정"),
                               QStringLiteral("개인정보 보호 및 보안"),
                               QStringLiteral("系统设置"),
                               QStringLiteral("隐私与安全性"),
                               QStringLiteral("系統設定"),
                               QStringLiteral("隱私權與安全性")};
    for (LanguagePreference language : LanguagePreference::allCases()) {
        for (const Strings::KeyInfo& info : Strings::allKeys()) {
            const QString format = localizer.catalogFormat(info.key, language).value_or(QString());
            for (const QString& word : foreign) {
                EXPECT_FALSE(format.contains(word)) << info.key << " in " << nameOf(language).toStdString();
            }
        }
    }
}

TEST_F(LocalizerTest, EachCatalogWritesOneThingOneWay) {
    using L = LanguagePreference;
    const std::pair<L, QRegularExpression> rejected[] = {
        {L::japanese(), QRegularExpression(QStringLiteral("パッケージマネージャ(?!ー)"))},
        // A name or placeholder runs into its particle, as "Kivoは" does.
        {L::japanese(), QRegularExpression(QStringLiteral("(Kivo|Firefox|%1) [\\x{3041}-\\x{3096}]"))},
        // The trash as Linux desktops name it.
        {L::simplifiedChinese(), QRegularExpression(QStringLiteral("废纸篓"))},
    };
    for (const auto& [language, spelling] : rejected) {
        for (const Strings::KeyInfo& info : Strings::allKeys()) {
            const QString format = localizer.catalogFormat(info.key, language).value_or(QString());
            EXPECT_FALSE(spelling.match(format).hasMatch()) << info.key << ": " << format.toStdString();
        }
    }
    // The More page's buttons that ask before they act say so alike.
    for (const LanguagePreference language : LanguagePreference::allCases()) {
        for (const LocalizedString* asks :
             {&Strings::More::stopApp(), &Strings::More::eraseAllData(), &Strings::More::uninstall()}) {
            EXPECT_TRUE(localizer.text(*asks, language).endsWith(QChar(0x2026)))
                << asks->key() << " in " << nameOf(language).toStdString();
        }
    }
}

TEST_F(LocalizerTest, LocalesCarryLanguageAndScript) {
    struct Row {
        LanguagePreference language;
        QLocale::Language qtLanguage;
        QLocale::Script script;
    };
    const Row rows[] = {
        {LanguagePreference::japanese(), QLocale::Japanese, QLocale::JapaneseScript},
        {LanguagePreference::english(), QLocale::English, QLocale::LatinScript},
        {LanguagePreference::korean(), QLocale::Korean, QLocale::KoreanScript},
        {LanguagePreference::simplifiedChinese(), QLocale::Chinese, QLocale::SimplifiedHanScript},
        {LanguagePreference::traditionalChinese(), QLocale::Chinese, QLocale::TraditionalHanScript},
    };
    for (const Row& row : rows) {
        const QLocale locale = Localizer::locale(row.language);
        EXPECT_EQ(locale.language(), row.qtLanguage);
        EXPECT_EQ(locale.script(), row.script);
    }
}

} // namespace
} // namespace kivo
