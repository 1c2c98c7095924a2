/*
 * Implements the two credential stores and the choice between them. The file store keeps no state
 * between calls: Lookup, Store, Remove and Keys each reread the whole file, and Store and Remove
 * rewrite it in full, with keys hex-encoded and secrets passed through Scramble. The Secret
 * Service store calls libsecret synchronously with a schema of two string attributes, the
 * application and the key, and turns each GError into std::runtime_error. Credentials() builds the
 * program's store on first use and keeps it in a function-local static, which SetCredentials
 * replaces.
 */
#include "ftp/FTPCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "ftp/uFTPSite.h"
#include "text/DataFolders.h"
#include "text/FileIO.h"

namespace {

// Two hex digits per byte, high nibble first; for example, the key "A" (0x41) becomes "41".
std::string HexKey(const std::string& key) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : key) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Reverses HexKey two digits at a time; a trailing odd digit is dropped, and a pair that std::stoi
// cannot parse throws, which Read catches for that line.
std::string UnhexKey(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Items are matched on the application and key attributes; the entry with a null name ends the
// attribute list, and the static keeps the schema alive for every call that takes its address.
const SecretSchema* Schema() {
  static const SecretSchema schema = {"org.quoredit.Credential",
                                      SECRET_SCHEMA_NONE,
                                      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Copies the message before freeing the GError, so callers must not use it afterwards.
[[noreturn]] void ThrowSecretError(GError* error, const std::string& what) {
  std::string text = what + ": " + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  throw std::runtime_error(text);
}

// Holds the program's store; it stays empty until Credentials() or SetCredentials fills it.
std::unique_ptr<ICredentialStore>& Current() {
  static std::unique_ptr<ICredentialStore> store;
  return store;
}

}  // namespace

// ---- file --------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> TFileCredentialStore::Read() const {
  std::vector<std::pair<std::string, std::string>> entries;
  bool exists = true;
  std::string text = ReadWholeFile(m_fileName, &exists);
  size_t start = 0;
  while (start < text.size()) {
    // Splits the file at '\n', and each line at its first '='; the hex key never contains '=', and
    // lines without one are skipped.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A final line without '\n' is still read, because start then passes the end of the text and
    // stops the loop.
    start = end + 1;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    try {
      entries.emplace_back(UnhexKey(line.substr(0, eq)), Unscramble(line.substr(eq + 1)));
    } catch (const std::exception&) {
      // a damaged line loses only its own secret
    }
  }
  return entries;
}

void TFileCredentialStore::Write(const std::vector<std::pair<std::string, std::string>>& entries) const {
  std::string text;
  // Rebuilds the whole text, keeping the entries in the order Read returned them.
  for (const auto& [key, secret] : entries) text += HexKey(key) + "=" + Scramble(secret) + "\n";
  WritePrivateFile(m_fileName, text);
}

// Returns the first entry with the key; later duplicates in the file are not reached.
std::optional<std::string> TFileCredentialStore::Lookup(const std::string& key) {
  for (const auto& [k, secret] : Read())
    if (k == key) return secret;
  return std::nullopt;
}

void TFileCredentialStore::Store(const std::string& key, const std::string& secret) {
  auto entries = Read();
  bool found = false;
  // Overwrites every entry with the key, so duplicates keep the same secret; a new key is appended
  // at the end.
  for (auto& [k, s] : entries)
    if (k == key) {
      s = secret;
      found = true;
    }
  if (!found) entries.emplace_back(key, secret);
  Write(entries);
}

void TFileCredentialStore::Remove(const std::string& key) {
  auto entries = Read();
  auto before = entries.size();
  std::erase_if(entries, [&](const auto& e) { return e.first == key; });
  // Rewrites the file only when something was erased, so removing an absent key leaves the file as
  // it is.
  if (entries.size() != before) Write(entries);
}

std::vector<std::string> TFileCredentialStore::Keys() {
  std::vector<std::string> keys;
  for (const auto& [k, s] : Read()) keys.push_back(k);
  return keys;
}

// ---- Secret Service ------------------------------------------------------------------------

bool TSecretServiceStore::Available() {
  // Without a session bus address there is no bus to ask, so the check returns before calling
  // libsecret.
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
  GError* error = nullptr;
  // The service object is only probed and then released; each store call goes through libsecret on
  // its own.
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

std::optional<std::string> TSecretServiceStore::Lookup(const std::string& key) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "application", m_application.c_str(), "key",
                                              key.c_str(), nullptr);
  if (error) ThrowSecretError(error, "Secret Service");
  // A null result without an error means no item matches; a found secret is copied before
  // secret_password_free releases it.
  if (!secret) return std::nullopt;
  std::string value(secret);
  secret_password_free(secret);
  return value;
}

void TSecretServiceStore::Store(const std::string& key, const std::string& secret) {
  GError* error = nullptr;
  // The label is the name that keyring tools display for the item.
  const std::string label = "QuorEdit: " + key;
  secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                             "application", m_application.c_str(), "key", key.c_str(), nullptr);
  if (error) ThrowSecretError(error, "Secret Service");
}

void TSecretServiceStore::Remove(const std::string& key) {
  GError* error = nullptr;
  // Clearing an item that does not exist raises no GError, so only real failures throw.
  secret_password_clear_sync(Schema(), nullptr, &error, "application", m_application.c_str(), "key", key.c_str(),
                             nullptr);
  if (error) ThrowSecretError(error, "Secret Service");
}

std::vector<std::string> TSecretServiceStore::Keys() {
  GError* error = nullptr;
  // SECRET_SEARCH_ALL returns every item of this application, not only the first, and each item's
  // key attribute is read back.
  GList* items = secret_password_search_sync(Schema(), SECRET_SEARCH_ALL, nullptr, &error, "application",
                                             m_application.c_str(), nullptr);
  if (error) ThrowSecretError(error, "Secret Service");
  std::vector<std::string> keys;
  for (GList* l = items; l; l = l->next) {
    GHashTable* attributes = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(l->data));
    // Items without a key attribute are skipped.
    if (auto* key = static_cast<const char*>(g_hash_table_lookup(attributes, "key"))) keys.emplace_back(key);
    g_hash_table_unref(attributes);
  }
  // Frees the list and drops the reference held on each item.
  g_list_free_full(items, g_object_unref);
  return keys;
}

// ---- the program's store -------------------------------------------------------------------

void WritePrivateFile(const std::string& fileName, const std::string& data) {
  // Created user-only before anything is in it; the safe writer keeps the mode it finds.
  int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // Opens without O_TRUNC, so existing content stays until the write below replaces it; fchmod
  // also narrows a file that already existed with a wider mode.
  if (fd < 0) throw EFileError(fileName, "cannot create the file");
  ::fchmod(fd, 0600);
  ::close(fd);
  WriteFileSafely(fileName, data);
}

// ProgramFolder() is joined with no separator added.
std::string CredentialFileName() { return ProgramFolder() + "ftpcredentials"; }

ICredentialStore& Credentials() {
  auto& store = Current();
  // Chosen on the first call only; the choice is not made again while the store lives.
  if (!store) {
    if (!std::getenv("QUOREDIT_HOME") && TSecretServiceStore::Available())
      store = std::make_unique<TSecretServiceStore>();
    else
      store = std::make_unique<TFileCredentialStore>(CredentialFileName());
  }
  return *store;
}

// Passing nullptr makes the next Credentials() call choose a store again.
void SetCredentials(std::unique_ptr<ICredentialStore> store) { Current() = std::move(store); }
