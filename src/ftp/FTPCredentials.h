// Where passwords are kept: the desktop's Secret Service (through libsecret) when a keyring
// answers, else a file in the settings folder that only the user can read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual std::optional<std::string> Lookup(const std::string& key) = 0;
  // Throws std::runtime_error when the secret cannot be kept.
  virtual void Store(const std::string& key, const std::string& secret) = 0;
  virtual void Remove(const std::string& key) = 0;
  virtual std::vector<std::string> Keys() = 0;
  // For messages: "Secret Service" or the file's name.
  virtual std::string Description() const = 0;
};

// Mode 0600; each line "key=scrambled secret" (the key hex-encoded), so the file holds no
// password in clear and a grep of the folder finds none.
class TFileCredentialStore : public ICredentialStore {
 public:
  explicit TFileCredentialStore(std::string fileName) : m_fileName(std::move(fileName)) {}
  std::optional<std::string> Lookup(const std::string& key) override;
  void Store(const std::string& key, const std::string& secret) override;
  void Remove(const std::string& key) override;
  std::vector<std::string> Keys() override;
  std::string Description() const override { return m_fileName; }

 private:
  std::vector<std::pair<std::string, std::string>> Read() const;
  void Write(const std::vector<std::pair<std::string, std::string>>& entries) const;
  std::string m_fileName;
};

class TSecretServiceStore : public ICredentialStore {
 public:
  // application: an attribute that keeps this program's items apart (tests use their own).
  explicit TSecretServiceStore(std::string application = "quoredit") : m_application(std::move(application)) {}
  // Whether a Secret Service answers on the session bus.
  static bool Available();
  std::optional<std::string> Lookup(const std::string& key) override;
  void Store(const std::string& key, const std::string& secret) override;
  void Remove(const std::string& key) override;
  std::vector<std::string> Keys() override;
  std::string Description() const override { return "Secret Service"; }

 private:
  std::string m_application;
};

// The store of the program: the Secret Service when one answers and the settings are the
// user's own (no QUOREDIT_HOME, which tests and second profiles set: their secrets stay in
// their folder), else "ftpcredentials" in the settings folder.
ICredentialStore& Credentials();
// Replaces the program's store (tests).
void SetCredentials(std::unique_ptr<ICredentialStore> store);
std::string CredentialFileName();
// Writes a file that only the user may read (mode 0600 from its creation on); throws EFileError.
void WritePrivateFile(const std::string& fileName, const std::string& data);
