// The codec manager: registration and its refusals, the order codecs are
// tried in, priorities, unregistering, dumps, extensions and parameter lists.
#include "basetools/exception.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imagebase.h"
#include "scratchdirectory.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::ScratchDirectory;
using testing_support::WatchedPipe;
using testing_support::WriteFileBytes;

// What the fakes saw, in call order: codec name and the parameter names.
struct CallLog
{
    // The calls accumulate until a test clears them, whereas parameterNames holds only the list of
    // the latest call. The destroyed count covers encoders and decoders together.
    std::vector<std::string> calls;
    std::vector<std::string> parameterNames;
    int destroyed = 0;
};

// Keeps the list's own index order, so comparisons also check that order; the lists expected in
// these tests are alphabetical.
std::vector<std::string> NamesOf(const NamedParameterList& list)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < list.GetNumParameters(); ++i)
        names.push_back(list.GetParameter(i).GetName());
    return names;
}

// Stands in for a real encoder: it writes nothing, records that it was asked and gives the fixed
// answer it was built with. It holds a reference to the log, so the log must outlive it, and its
// destructor makes deletion by the manager countable.
class FakeEncoder : public DataEncoder
{
public:
    FakeEncoder(unsigned int category, const std::string& name, bool accept, CallLog& log)
        : DataEncoder(category, name, "fake one"), m_accept(accept), m_log(log)
    {
    }
    ~FakeEncoder() override { ++m_log.destroyed; }
    // Runs at the end of each call; it may delete this encoder.
    std::function<void()> onCall;

    bool SaveData(const void*, const std::string&, const std::string&,
                  const NamedParameterList& params) override
    {
        m_log.calls.push_back(GetCodecName());
        m_log.parameterNames = NamesOf(params);
        // The answer is copied before the action runs, because the action may unregister and so
        // delete this encoder, after which no member may be read.
        const bool accept = m_accept;
        // A local copy of the function is called for the same reason: deleting the encoder
        // destroys onCall, and a function object must not be destroyed while it is still running.
        if (const std::function<void()> action = onCall)
            action();
        return accept;
    }

private:
    bool m_accept;
    CallLog& m_log;
};

// failure: what it says of a file it gives nothing for.
class FakeDecoder : public DataDecoder
{
public:
    // A null result makes this decoder fail on every file. Any other pointer is handed back as it
    // is and never deleted here, so tests can pass the address of a local variable.
    FakeDecoder(unsigned int category, const std::string& name, void* result, CallLog& log,
                const std::string& failure = "")
        : DataDecoder(category, name, "fake"), m_result(result), m_log(log), m_failure(failure)
    {
    }
    ~FakeDecoder() override { ++m_log.destroyed; }
    // Runs at the end of each call; it may delete this decoder.
    std::function<void()> onCall;

    void* LoadData(const std::string& fileName, const NamedParameterList& params) override
    {
        m_log.calls.push_back(GetCodecName() + " " + fileName);
        m_log.parameterNames = NamesOf(params);
        // Set on every call, before the action can delete this decoder. A successful load stores
        // an empty text, so nothing remains from an earlier failure.
        SetLoadFailure(m_result == nullptr ? m_failure : "");
        void* const result = m_result;
        if (const std::function<void()> action = onCall)
            action();
        return result;
    }

private:
    void* m_result;
    CallLog& m_log;
    std::string m_failure;
};

// Derives from the typed image base and not straight from DataDecoder, because that base is what
// puts the type in front of the codec's name. It loads nothing, as only its name and description
// are used.
class PrefixedDecoder : public ImageDecoder
{
public:
    PrefixedDecoder() : ImageDecoder("GDI+", "tiff jpeg png bmp") {}
    ImageBase* LoadImage(const std::string&, const NamedParameterList&) override { return nullptr; }
};

// Tests that need more than one category use the numbers that follow this one.
constexpr unsigned int kCategory = 7;

class DataCodecManagerTest : public testing::Test
{
protected:
    // The index order is the order in which codecs are tried, so these names show registration,
    // removal and priority changes alike.
    std::vector<std::string> EncoderNames(unsigned int category = kCategory) const
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < m_manager.GetNumEncoders(category); ++i)
            names.push_back(m_manager.GetEncoder(category, i).GetCodecName());
        return names;
    }
    // Each encoder is created with new because the manager takes ownership on registration and
    // refuses objects that are not on the heap. The category must be registered first.
    void AddEncoders(const std::vector<std::string>& names, bool accept = false)
    {
        for (const std::string& name : names)
            m_manager.RegisterEncoder(new FakeEncoder(kCategory, name, accept, m_log));
    }
    // Takes the member function to call, so a test can list refusals one per line. A call that
    // does not throw returns a text matching no expected message, and an exception of another type
    // passes through and fails the test.
    std::string ThrownMessage(void (DataCodecManager::*registerCodec)(DataEncoder*),
                              DataEncoder* codec)
    {
        try
        {
            (m_manager.*registerCodec)(codec);
        }
        catch (const InvalidUsageException& e)
        {
            return e.GetMessage();
        }
        return "no exception";
    }

    // Members are destroyed in reverse order, so the log, declared first, is still alive if
    // deleting the manager deletes fakes that count themselves in it.
    CallLog m_log;
    DataCodecManager m_manager;
    ScratchDirectory m_scratch;
};

TEST_F(DataCodecManagerTest, SavesAndLoadsRefuseBeforeTheCategoryIsLookedAt)
{
    int data = 0;
    // Each call has one unusable argument while the category is still unregistered. A plain false
    // or null, and no exception, shows that the arguments are checked before the category.
    EXPECT_FALSE(m_manager.SaveData(kCategory, nullptr, "f", "X", nullptr));
    EXPECT_FALSE(m_manager.SaveData(kCategory, &data, "", "X", nullptr));
    EXPECT_FALSE(m_manager.SaveData(kCategory, &data, "f", "", nullptr));
    EXPECT_EQ(m_manager.LoadData(kCategory, "", nullptr), nullptr);
    EXPECT_EQ(m_manager.LoadData(kCategory, m_scratch.Path("missing"), nullptr), nullptr);

    // The load needs a file that exists. A missing one would be refused with a null result before
    // the category check could throw.
    const std::string existing = m_scratch.Path("existing");
    WriteFileBytes(existing, "x");
    struct
    {
        std::function<void()> call;
        std::string message;
    } const misuse[] = {
        {[&] { m_manager.SaveData(kCategory, &data, "f", "X", nullptr); },
         "Saving unregistered data-category data."},
        {[&] { m_manager.LoadData(kCategory, existing, nullptr); },
         "Loading unregistered data-category data."},
    };
    for (const auto& entry : misuse)
    {
        try
        {
            entry.call();
            // Reached only when the call did not throw, so a missing exception is reported instead
            // of passing unnoticed.
            ADD_FAILURE() << entry.message;
        }
        catch (const InvalidUsageException& e)
        {
            EXPECT_EQ(e.GetMessage(), entry.message);
            EXPECT_TRUE(e.ContainsFileLine());
        }
    }

    // Once the category is known, the same calls fail quietly: having no codecs is an ordinary
    // failure and not misuse.
    m_manager.RegisterDataCategory(kCategory);
    EXPECT_FALSE(m_manager.SaveData(kCategory, &data, "f", "X", nullptr));
    EXPECT_EQ(m_manager.LoadData(kCategory, existing, nullptr), nullptr);
}

TEST_F(DataCodecManagerTest, CodecsAreTriedInListOrderWithTheGivenOrDefaultList)
{
    m_manager.RegisterDataCategory(kCategory);
    AddEncoders({"no"});
    m_manager.RegisterEncoder(new FakeEncoder(kCategory, "yes", true, m_log));
    // This encoder would accept too, but the save ends at the first success, so its name must be
    // absent from the log.
    AddEncoders({"never"}, true);
    int data = 0;
    EXPECT_TRUE(m_manager.SaveData(kCategory, &data, "f", "X", nullptr));
    EXPECT_EQ(m_log.calls, (std::vector<std::string>{"no", "yes"}));
    // The null list passed to the save selects the category's default list, which is why the
    // encoder sees five parameters nobody gave it.
    EXPECT_EQ(m_log.parameterNames,
              (std::vector<std::string>{"ByteOrderBigEndian", "CompressionLevel", "FileOverwrite",
                                        "Quality", "UseCompression"}));

    // A caller's list is used as it is: the defaults are not merged in.
    NamedParameterList only;
    only.Insert(NamedParameter(signal_codec_parameters::Param_OriginBottom, true), true);
    int result = 0;
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "empty", nullptr, m_log));
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "full", &result, m_log));
    // A relative name makes the difference visible: had the manager passed on a resolved path, the
    // logged names would not match.
    const std::string file = std::filesystem::relative(m_scratch.Path("relative")).string();
    WriteFileBytes(file, "x");
    m_log.calls.clear();
    EXPECT_EQ(m_manager.LoadData(kCategory, file, &only), &result);
    // Decoders get the name as the caller gave it, not the full path.
    EXPECT_EQ(m_log.calls, (std::vector<std::string>{"empty " + file, "full " + file}));
    EXPECT_EQ(m_log.parameterNames, (std::vector<std::string>{"OriginBottom"}));
}

// A load that gives nothing says why: the file's own refusal, before any
// decoder sees it (a pipe without waiting for a writer), else what the first
// decoder that knew the file said; nothing after a load, or when no decoder
// knew the file.
TEST_F(DataCodecManagerTest, AFailedLoadSaysWhy)
{
    m_manager.RegisterDataCategory(kCategory);
    const WatchedPipe pipe(m_scratch.Path("pipe"));
    // This decoder fails without giving a reason, which stands for not knowing the file. It is
    // registered before the refusals are tried, so the empty call log below proves that no decoder
    // was asked, and not merely that none existed.
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "other", nullptr, m_log));
    struct
    {
        std::string file;
        const char* failure;
    } const refused[] = {
        {"", "no file name"},
        {m_scratch.Path("missing"), "no such file"},
        {m_scratch.Path(""), "a directory"},
        {pipe.Path(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& entry : refused)
    {
        EXPECT_EQ(m_manager.LoadData(kCategory, entry.file, nullptr), nullptr) << entry.file;
        EXPECT_EQ(m_manager.GetLoadFailure(), entry.failure) << entry.file;
    }
    EXPECT_TRUE(m_log.calls.empty());
    // Opening a pipe for reading normally blocks until a writer appears, so the kind of file has
    // to be found out without such an open.
    EXPECT_FALSE(pipe.Waited());

    const std::string file = m_scratch.Path("file");
    WriteFileBytes(file, "x");
    // The file is an ordinary one now, so the decoder is really called, and its silence leaves the
    // failure text empty.
    EXPECT_EQ(m_manager.LoadData(kCategory, file, nullptr), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "");
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "first", nullptr, m_log, "too large"));
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "second", nullptr, m_log, "damaged"));
    // Three decoders fail in turn: "other" says nothing, "first" says "too large" and "second"
    // says "damaged". The first reason given is kept, and later ones do not replace it.
    EXPECT_EQ(m_manager.LoadData(kCategory, file, nullptr), nullptr);
    EXPECT_EQ(m_manager.GetLoadFailure(), "too large");
    int result = 0;
    m_manager.RegisterDecoder(new FakeDecoder(kCategory, "loads", &result, m_log));
    // The same decoders fail again before "loads" succeeds, so this shows that a success discards
    // the reasons collected on the way.
    EXPECT_EQ(m_manager.LoadData(kCategory, file, nullptr), &result);
    EXPECT_EQ(m_manager.GetLoadFailure(), "");
}

// A codec may register and unregister codecs (itself too) from inside its
// call: every codec listed when the save or load started and still listed at
// its turn is tried once, in order; codecs added meanwhile wait for the next
// call, and the failure of a decoder gone with its call is not asked for.
TEST_F(DataCodecManagerTest, CodecsThatChangeTheListsWhileCalledSkipNoOther)
{
    enum eChange
    {
        e_add,
        e_remove_self,
        e_remove_next,
        e_remove_all
    };
    // The tried list applies to the save and the load alike, while the failure text concerns the
    // load only. Since each decoder gives its own name as its reason, the text tells whose reason
    // was kept.
    struct Case
    {
        const char* what;
        eChange change;
        std::vector<std::string> tried;
        const char* failure;
    };
    // When A removes itself its reason goes with it, so B's is the first one left. When A removes
    // B, C still gets its turn and A's reason stands. When A removes all, nobody is left to try or
    // to give a reason.
    const Case cases[] = {
        {"A adds four", e_add, {"A", "B", "C"}, "A"},
        {"A removes itself", e_remove_self, {"A", "B", "C"}, "B"},
        {"A removes B", e_remove_next, {"A", "C"}, "A"},
        {"A removes all", e_remove_all, {"A"}, ""},
    };
    const std::string file = m_scratch.Path("file");
    WriteFileBytes(file, "x");
    int data = 0;
    unsigned int category = kCategory;
    for (const Case& test : cases)
    {
        // A category of its own per case: what a case adds stays there.
        ++category;
        m_manager.RegisterDataCategory(category);
        for (const char* name : {"A", "B", "C"})
        {
            // All of them refuse, since a success would end the search and hide whether the later
            // codecs were reached.
            m_manager.RegisterEncoder(new FakeEncoder(category, name, false, m_log));
            m_manager.RegisterDecoder(new FakeDecoder(category, name, nullptr, m_log, name));
        }
        // The manager hands out const references only, so the cast is needed to install the
        // action. Index 0 is A, the first one registered, so the change happens while B and C are
        // still waiting.
        auto* const encoder = const_cast<FakeEncoder*>(
            dynamic_cast<const FakeEncoder*>(&m_manager.GetEncoder(category, 0)));
        auto* const decoder = const_cast<FakeDecoder*>(
            dynamic_cast<const FakeDecoder*>(&m_manager.GetDecoder(category, 0)));
        const eChange change = test.change;
        // The values are captured by copy, and the encoder runs its own copy of this function, so
        // the captures stay valid even when the call deletes A.
        encoder->onCall = [this, category, change]
        {
            if (change == e_add)
                for (const char* name : {"N1", "N2", "N3", "N4"})
                    m_manager.RegisterEncoder(new FakeEncoder(category, name, false, m_log));
            else if (change == e_remove_self)
                m_manager.UnregisterEncoder(category, "A");
            else if (change == e_remove_next)
                m_manager.UnregisterEncoder(category, "B");
            else
                m_manager.UnregisterAllEncoders(category);
        };
        // Does the same to the decoder list. The save and the load each change only their own
        // list, so the load still starts with A, B and C whatever the save did.
        decoder->onCall = [this, category, change]
        {
            if (change == e_add)
                for (const char* name : {"N1", "N2", "N3", "N4"})
                    m_manager.RegisterDecoder(
                        new FakeDecoder(category, name, nullptr, m_log, name));
            else if (change == e_remove_self)
                m_manager.UnregisterDecoder(category, "A");
            else if (change == e_remove_next)
                m_manager.UnregisterDecoder(category, "B");
            else
                m_manager.UnregisterAllDecoders(category);
        };

        m_log.calls.clear();
        EXPECT_FALSE(m_manager.SaveData(category, &data, "f", "X", nullptr)) << test.what;
        EXPECT_EQ(m_log.calls, test.tried) << test.what;

        m_log.calls.clear();
        EXPECT_EQ(m_manager.LoadData(category, file, nullptr), nullptr) << test.what;
        // Fake decoders log the file name after their own, so the expected entries are built from
        // the same names with the file added.
        std::vector<std::string> loads;
        for (const std::string& name : test.tried)
            loads.push_back(name + " " + file);
        EXPECT_EQ(m_log.calls, loads) << test.what;
        EXPECT_EQ(m_manager.GetLoadFailure(), test.failure) << test.what;
    }
}

TEST_F(DataCodecManagerTest, RegistrationRefusalsLeaveTheListAndTheCodecToTheCaller)
{
    m_manager.RegisterDataCategory(kCategory);
    AddEncoders({"A"});
    FakeEncoder onStack(kCategory, "S", true, m_log);
    // These two stay owned by the test: a refused registration must not take or delete the codec,
    // or the unique_ptr would delete it a second time.
    auto unregistered = std::make_unique<FakeEncoder>(kCategory + 1, "U", true, m_log);
    auto sameName = std::make_unique<FakeEncoder>(kCategory, "A", true, m_log);
    // The refusals differ in one thing each: a null pointer, a stack object, an unregistered
    // category and a name already taken. The last call passes the very encoder that is already
    // listed, which counts as a duplicate name and must not be listed twice.
    const auto reg = &DataCodecManager::RegisterEncoder;
    EXPECT_EQ(ThrownMessage(reg, nullptr), "Invalid argument.");
    EXPECT_EQ(ThrownMessage(reg, &onStack), "Encoder is not created on heap: S");
    EXPECT_EQ(ThrownMessage(reg, unregistered.get()), "Encoder category is not registered: U");
    EXPECT_EQ(ThrownMessage(reg, sameName.get()), "Encoder is already registered: A");
    EXPECT_EQ(ThrownMessage(reg, const_cast<DataEncoder*>(&m_manager.GetEncoder(kCategory, 0))),
              "Encoder is already registered: A");
    EXPECT_EQ(EncoderNames(), std::vector<std::string>{"A"});

    // Written out by hand because ThrownMessage accepts only the encoder form of registration.
    FakeDecoder decoderOnStack(kCategory, "D", nullptr, m_log);
    try
    {
        m_manager.RegisterDecoder(&decoderOnStack);
        ADD_FAILURE();
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Decoder is not created on heap: D");
    }
    EXPECT_THROW(m_manager.RegisterDecoder(nullptr), InvalidUsageException);
    EXPECT_EQ(m_manager.GetNumDecoders(kCategory), 0u);
}

TEST_F(DataCodecManagerTest, PrioritizingExchangesTwoCodecsOnlyWhenTheSecondComesFirst)
{
    m_manager.RegisterDataCategory(kCategory);
    AddEncoders({"A", "X", "B"});
    // B at index 2 and A at index 0 trade places while X stays in the middle, giving B, X, A.
    // Moving B to the front would have given B, A, X instead.
    m_manager.PrioritizeEncoders(kCategory, "B", "A");
    EXPECT_EQ(EncoderNames(), (std::vector<std::string>{"B", "X", "A"}));
    // None of these five calls may change anything or throw: B already comes before A, Q is not
    // registered, X is named twice, and the last category does not exist.
    m_manager.PrioritizeEncoders(kCategory, "B", "A");
    m_manager.PrioritizeEncoders(kCategory, "Q", "B");
    m_manager.PrioritizeEncoders(kCategory, "A", "Q");
    m_manager.PrioritizeEncoders(kCategory, "X", "X");
    m_manager.PrioritizeEncoders(kCategory + 1, "A", "B");
    EXPECT_EQ(EncoderNames(), (std::vector<std::string>{"B", "X", "A"}));
}

TEST_F(DataCodecManagerTest, UnregisteringDeletesOnceAndKeepsTheOthersInOrder)
{
    m_manager.RegisterDataCategory(kCategory);
    m_manager.RegisterDataCategory(kCategory + 1);
    AddEncoders({"A", "X", "B"});
    // The first call deletes X. Repeating it, or naming an encoder that never existed, does
    // nothing, so the count stays at 1.
    m_manager.UnregisterEncoder(kCategory, "X");
    m_manager.UnregisterEncoder(kCategory, "X");
    m_manager.UnregisterEncoder(kCategory, "missing");
    EXPECT_EQ(m_log.destroyed, 1);
    EXPECT_EQ(EncoderNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(m_manager.IsEncoderRegistered(kCategory, "B"));
    EXPECT_FALSE(m_manager.IsEncoderRegistered(kCategory, "b"));

    m_manager.RegisterDecoder(new FakeDecoder(kCategory + 1, "D", nullptr, m_log));
    // Without a category this clears the encoders of every category: A and B go, which raises the
    // count from 1 to 3. Categories stay registered and the decoder in the other one is untouched
    // until its own removal makes the count 4.
    m_manager.UnregisterAllEncoders();
    EXPECT_EQ(m_log.destroyed, 3);
    EXPECT_TRUE(m_manager.IsDataCategoryRegistered(kCategory));
    EXPECT_EQ(m_manager.GetNumEncoders(kCategory), 0u);
    EXPECT_EQ(m_manager.GetNumDecoders(kCategory + 1), 1u);
    m_manager.UnregisterAllDecoders(kCategory + 1);
    EXPECT_EQ(m_log.destroyed, 4);
    // Asking about a category that was never registered gives 0 and no exception.
    EXPECT_EQ(m_manager.GetNumEncoders(99), 0u);
}

TEST_F(DataCodecManagerTest, DumpsAndNamesCarryTheTypedPrefix)
{
    m_manager.RegisterDataCategory(DataCategory_Image);
    m_manager.RegisterDecoder(new PrefixedDecoder);
    m_manager.RegisterDecoder(new FakeDecoder(DataCategory_Image, "Other", nullptr, m_log));
    // A lookup needs the full name with its type prefix; the bare name passed to the constructor
    // is not found.
    EXPECT_FALSE(m_manager.IsDecoderRegistered(DataCategory_Image, "GDI+"));
    EXPECT_TRUE(m_manager.IsDecoderRegistered(DataCategory_Image, "ImageDecoder/GDI+"));

    std::ostringstream indented, flat, nothing;
    // The last argument is the number of tabs before each line. Neither a registered category
    // without encoders nor an unregistered one writes anything to the stream.
    m_manager.DumpRegisteredDecoders(DataCategory_Image, indented, 2);
    m_manager.DumpRegisteredDecoders(DataCategory_Image, flat, 0);
    m_manager.DumpRegisteredEncoders(DataCategory_Image, nothing, 0);
    m_manager.DumpRegisteredDecoders(kCategory, nothing, 0);
    EXPECT_EQ(indented.str(), "\t\tImageDecoder/GDI+: tiff jpeg png bmp\n\t\tOther: fake\n");
    EXPECT_EQ(flat.str(), "ImageDecoder/GDI+: tiff jpeg png bmp\nOther: fake\n");
    EXPECT_EQ(nothing.str(), "");
}

TEST_F(DataCodecManagerTest, ExtensionsAreLookedUpCaseSensitivelyWithAFallback)
{
    std::string extension;
    // A failed lookup still writes to the output argument: it returns false and stores the
    // fallback, so callers can use the string either way.
    EXPECT_FALSE(
        m_manager.GetDefaultFileFormatExtension(DataCategory_Image, "GIF", extension, "image"));
    EXPECT_EQ(extension, "image");
    // These functions take no manager and yet fill this fixture's one, because they work on the
    // single live instance. All further lookups depend on them having run.
    RegisterDefaultImageFileExtensions();
    RegisterDefaultSignalFileExtensions();
    RegisterDefaultVolumeFileExtensions();
    struct
    {
        // The same format name may map to different extensions in different categories, as QMDP
        // does, and the name must match in case: "JPEG" is found, "jpeg" is not.
        unsigned int category;
        const char* format;
        bool found;
        const char* extension;
    } const lookups[] = {
        {DataCategory_Image, "JPEG", true, "jpeg"},
        {DataCategory_Image, "TIFF", true, "tiff"},
        {DataCategory_Image, "PNG", true, "png"},
        {DataCategory_Image, "BMP", true, "bmp"},
        {DataCategory_Image, "QMDP", true, "qmdp.image"},
        {DataCategory_Image, "jpeg", false, "fallback"},
        {DataCategory_Signal, "QMDP", true, "qmdp.signal"},
        {DataCategory_Volume, "QMDP", true, "qmdp.volume"},
        {DataCategory_Volume, "TIFF", false, "fallback"},
    };
    for (const auto& lookup : lookups)
    {
        EXPECT_EQ(m_manager.GetDefaultFileFormatExtension(lookup.category, lookup.format, extension,
                                                          "fallback"),
                  lookup.found)
            << lookup.format;
        EXPECT_EQ(extension, lookup.extension) << lookup.format;
    }

    // An empty extension erases; the last one erased takes the category along.
    m_manager.SetDefaultFileFormatExtension(kCategory, "A", "");
    // Erasing an entry or a category that is not there is accepted without an error, so the order
    // of such calls does not matter.
    m_manager.SetDefaultFileFormatExtension(DataCategory_Signal, "QMDP", "");
    m_manager.SetDefaultFileFormatExtension(DataCategory_Signal, "Other", "");
    EXPECT_FALSE(
        m_manager.GetDefaultFileFormatExtension(DataCategory_Signal, "QMDP", extension, ""));
    // Clearing one category leaves the others alone, as the volume lookup shows; the form without
    // an argument then removes those too.
    m_manager.ClearDefaultFileFormatExtensions(DataCategory_Image);
    EXPECT_FALSE(m_manager.GetDefaultFileFormatExtension(DataCategory_Image, "PNG", extension, ""));
    EXPECT_TRUE(
        m_manager.GetDefaultFileFormatExtension(DataCategory_Volume, "QMDP", extension, ""));
    m_manager.ClearDefaultFileFormatExtensions();
    EXPECT_FALSE(
        m_manager.GetDefaultFileFormatExtension(DataCategory_Volume, "QMDP", extension, ""));
}

TEST_F(DataCodecManagerTest, DefaultListsStartFromTheInitialListsAndTheFactory)
{
    const std::vector<std::string> initial{"ByteOrderBigEndian", "CompressionLevel",
                                           "FileOverwrite", "Quality", "UseCompression"};
    // A category that is not registered yet still answers, with the initial list for encoders and
    // an empty list for decoders.
    EXPECT_EQ(NamesOf(m_manager.GetEncoderDefaultParamList(kCategory)), initial);
    EXPECT_EQ(m_manager.GetDecoderDefaultParamList(kCategory).GetNumParameters(), 0u);
    EXPECT_EQ(m_manager.GetEncoderInitialParamList().GetValueUInteger("Quality", 0), 100u);
    EXPECT_TRUE(m_manager.GetEncoderInitialParamList().GetValueBool("UseCompression", false));

    // Ignored before the category is registered.
    m_manager.SetEncoderDefaultParamList(kCategory, NamedParameterList());
    EXPECT_EQ(NamesOf(m_manager.GetEncoderDefaultParamList(kCategory)), initial);

    m_manager.RegisterDataCategory(kCategory);
    // The factory's parameters are added to the initial list and do not replace it: five initial
    // encoder parameters and two origin ones make seven. The decoder's initial list is empty, so
    // it ends up with those two alone.
    m_manager.SetEncoderDefaultParamList(kCategory, SignalCodecParamFactory());
    m_manager.SetDecoderDefaultParamList(kCategory, SignalCodecParamFactory(true, false));
    EXPECT_EQ(
        NamesOf(m_manager.GetEncoderDefaultParamList(kCategory)),
        (std::vector<std::string>{"ByteOrderBigEndian", "CompressionLevel", "FileOverwrite",
                                  "OriginBack", "OriginBottom", "Quality", "UseCompression"}));
    const NamedParameterList& decoders = m_manager.GetDecoderDefaultParamList(kCategory);
    EXPECT_EQ(NamesOf(decoders), (std::vector<std::string>{"OriginBack", "OriginBottom"}));
    EXPECT_TRUE(decoders.GetValueBool("OriginBottom", false));
    EXPECT_FALSE(decoders.GetValueBool("OriginBack", true));

    // The factory replaces a parameter of the initial list.
    NamedParameterList withOrigin;
    // The initial value is false and the factory asks for true, so the check below can pass only
    // if the factory's value wins.
    withOrigin.Insert(NamedParameter("OriginBottom", false), true);
    m_manager.SetDecoderInitialParamList(withOrigin);
    m_manager.SetDecoderDefaultParamList(kCategory, SignalCodecParamFactory(true, true));
    EXPECT_TRUE(
        m_manager.GetDecoderDefaultParamList(kCategory).GetValueBool("OriginBottom", false));

    // Registering again keeps the lists; later initial lists reach only new categories.
    m_manager.RegisterDataCategory(kCategory);
    // The initial decoder list now has one parameter, so a count of 2 proves that registering
    // again did not reset the category to it.
    EXPECT_EQ(m_manager.GetDecoderDefaultParamList(kCategory).GetNumParameters(), 2u);
    m_manager.SetEncoderInitialParamList(NamedParameterList());
    // This category is created after the initial encoder list was emptied and so starts with none,
    // while the older one keeps its seven.
    m_manager.RegisterDataCategory(kCategory + 1);
    EXPECT_EQ(m_manager.GetEncoderDefaultParamList(kCategory + 1).GetNumParameters(), 0u);
    EXPECT_EQ(m_manager.GetEncoderDefaultParamList(kCategory).GetNumParameters(), 7u);
    m_manager.ResetEncoderInitialParamList();
    m_manager.ResetDecoderInitialParamList();
    EXPECT_EQ(NamesOf(m_manager.GetEncoderInitialParamList()), initial);
    EXPECT_EQ(m_manager.GetDecoderInitialParamList().GetNumParameters(), 0u);
}

TEST(CodecParameters, NamesAndDefaultFormatsHoldTheirTexts)
{
    using namespace signal_codec_parameters;
    // Parameters and formats are looked up by these texts, so a changed spelling would make
    // existing lists and extension lookups miss without any compile error.
    EXPECT_STREQ(Value_ImageFileFormat_Default, "JPEG");
    EXPECT_STREQ(Value_SignalFileFormat_Default, "QMDP");
    EXPECT_STREQ(Value_VolumeFileFormat_Default, "QMDP");
    EXPECT_STREQ(Param_ImageFileFormat, "ImageFileFormat");
    EXPECT_STREQ(data_codec_parameters::Param_CompressionLevel, "CompressionLevel");
}

// Does not use the fixture, because its manager member would already be the instance and the
// missing case could not be reached.
TEST(DataCodecManagerSingleton, InstanceIsTheOneManagerAndMissingOneIsMisuse)
{
    {
        // Constructing a manager makes it the instance, and leaving this block withdraws it again,
        // which is what the check after the block relies on.
        DataCodecManager manager;
        EXPECT_EQ(&DataCodecManager::Instance(), &manager);
        EXPECT_EQ(DataCodecManager::InstancePtr(), &manager);
    }
    // Standard error is captured around the misuse so that anything it prints stays out of the
    // test output. The closing call is needed even though its text is dropped, since it ends the
    // redirection.
    testing::internal::CaptureStderr();
    EXPECT_THROW(DataCodecManager::Instance(), InvalidUsageException);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace quillomard
