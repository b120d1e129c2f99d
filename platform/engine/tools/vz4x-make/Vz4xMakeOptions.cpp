// Parsing and checking the command line of vz4x-make.
#include "Vz4xMakeOptions.h"

#include "Format/FormatNames.h"

namespace orv::VZEngine::Tools {

// Printed for --help and after a UsageError. The text is kept by hand, so an option added to or
// changed in ParseVz4xMakeOptions has to be changed here too.
const char* const kVz4xMakeUsage =
    "Usage: vz4x-make --type TYPE --description TEXT --output FILE.vz4x\n"
    "                 (--source ICC --target ICC | --device-link ICC)\n"
    "                 [--intent Perceptual|RelativeColorimetric|Saturation|AbsoluteColorimetric]\n"
    "                 [--black-point-compensation]\n"
    "                 [--source-name TEXT] [--target-name TEXT]\n"
    "                 [--source-colorants NAME,...] [--target-colorants NAME,...]\n"
    "\n"
    "Writes a conversion profile file. The conversion is either the source and target ICC\n"
    "profiles with the rendering intent, or one device link. With a device link, --source\n"
    "and --target are optional and only describe the sides (their bytes are embedded);\n"
    "--source-name and --target-name describe a side by its ICC description alone.\n"
    "The colorants of each side follow its colour space (CMYK: Cyan,Magenta,Yellow,Black;\n"
    "RGB: Cyan,Magenta,Yellow, since the engine carries RGB as its complement) unless given.\n";

namespace {

// Splits at every comma and keeps spaces as part of the names. The result holds at least one name
// and no empty one: "", "Cyan,,Black" and "Cyan," are all refused.
std::vector<std::string> SplitColorants(const std::string& option, const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (names.back().empty())
            throw UsageError(option + " holds an empty colorant name: \"" + list + "\"");
        if (comma == std::string::npos)
            return names;
        // After a trailing comma start equals the length of the list, which substr still accepts;
        // it gives the empty name that the check above refuses.
        start = comma + 1;
    }
}

void CheckSide(const SideOptions& side, const std::string& name, bool deviceLink)
{
    // Both would set the same ICC description key of the side in the document.
    if (side.iccFile && side.iccName)
        throw UsageError("--" + name + " and --" + name + "-name exclude each other");
    // A name alone is not enough here: the conversion is built from the two profiles, and
    // BuildVz4xDocument reads the colour space of each without testing that it is there.
    if (!deviceLink && !side.iccFile)
        throw UsageError("--" + name + " is needed unless the conversion is a device link");
}

} // namespace

// Options may come in any order, and a repeated one replaces the earlier value. Rules that span
// several options are checked after the loop, when all are known.
Vz4xMakeOptions ParseVz4xMakeOptions(const std::vector<std::string>& arguments)
{
    Vz4xMakeOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Taking a value advances the loop's own index, so the value is not read as an option
        // next. It is taken as it stands: "--type --output" sets the type to "--output". The
        // reference named option stays bound to the option's own element, so error texts still
        // name it after the step.
        auto value = [&]() -> std::string {
            if (i + 1 >= arguments.size())
                throw UsageError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--type")
            options.type = value();
        else if (option == "--description")
            options.description = value();
        else if (option == "--output")
            options.output = value();
        else if (option == "--source")
            options.source.iccFile = value();
        else if (option == "--target")
            options.target.iccFile = value();
        else if (option == "--source-name")
            options.source.iccName = value();
        else if (option == "--target-name")
            options.target.iccName = value();
        else if (option == "--source-colorants")
            options.source.colorants = SplitColorants(option, value());
        else if (option == "--target-colorants")
            options.target.colorants = SplitColorants(option, value());
        else if (option == "--device-link")
            options.deviceLink = value();
        else if (option == "--intent")
            options.intent = value();
        else if (option == "--black-point-compensation")
            options.blackPointCompensation = true;
        else
            throw UsageError("unknown option " + option);
    }
    // Returns ahead of the checks so that --help works alone. An unknown option or a missing value
    // has already thrown by then, even beside --help.
    if (options.help)
        return options;
    if (options.type.empty())
        throw UsageError("--type is needed");
    if (options.output.empty())
        throw UsageError("--output is needed");
    // Only tests that the name is known; the name itself, not the value found, is what goes into
    // the document. The default passes through here as well.
    if (!Format::IntentFromName(options.intent))
        throw UsageError("--intent " + options.intent + " is no rendering intent");
    const bool deviceLink = options.deviceLink.has_value();
    CheckSide(options.source, "source", deviceLink);
    CheckSide(options.target, "target", deviceLink);
    return options;
}

} // namespace orv::VZEngine::Tools
