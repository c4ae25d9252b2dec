/*
 * Reads one GSettings key as a flat list of strings, checking that the schema and the key are
 * installed before g_settings_new so a missing one yields none rather than an abort. A string, a
 * string array or an array of string pairs is flattened, and any other type gives an empty list.
 */
#include "platform/linux/GSettingsStrings.h"

#include <gio/gio.h>

namespace kivo {

std::optional<std::vector<std::string>> gsettingsStrings(const char* schema, const char* key) {
    // g_settings_new aborts on a schema that is not installed: look it up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema* found = g_settings_schema_source_lookup(source, schema, TRUE);
    if (!found)
        return std::nullopt;
    const bool hasKey = g_settings_schema_has_key(found, key);
    // The schema reference is only needed for the key check; g_settings_new finds the schema again
    // by name.
    g_settings_schema_unref(found);
    if (!hasKey)
        return std::nullopt;
    GSettings* settings = g_settings_new(schema);
    GVariant* value = g_settings_get_value(settings, key);
    std::vector<std::string> strings;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        strings.emplace_back(g_variant_get_string(value, nullptr));
    } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        const gchar** items = g_variant_get_strv(value, &count);
        for (gsize i = 0; i < count; ++i)
            strings.emplace_back(items[i]);
        // g_variant_get_strv's array borrows its strings from value, so only the array is freed,
        // and this happens before value is released.
        g_free(items);
    } else if (g_variant_is_of_type(value, G_VARIANT_TYPE("a(ss)"))) {
        GVariantIter iter;
        g_variant_iter_init(&iter, value);
        const gchar* first = nullptr;
        const gchar* second = nullptr;
        // "&s" borrows each string from value, and each pair adds its first string and then its
        // second, so [("xkb","us")] gives two entries in that order.
        while (g_variant_iter_next(&iter, "(&s&s)", &first, &second)) {
            strings.emplace_back(first);
            strings.emplace_back(second);
        }
    }
    g_variant_unref(value);
    g_object_unref(settings);
    return strings;
}

} // namespace kivo
