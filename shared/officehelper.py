# The office bridge's helper: it attaches to one headless office process
# (started by the bridge with a private profile) through its automation
# interface and converts documents on request. One request per line on
# standard input, tab-separated, paths in UTF-8:
#   convert <TAB> input path <TAB> output path <TAB> export filter name
#   quit
# Answers, one line each: "ready" once attached, then "ok" or
# "error <TAB> description" per request; "nouno <TAB> description" at once
# when this Python has no UNO bindings (python3-uno). Documents are loaded
# hidden and read-only and closed again after each request, so nothing stays
# open.
import sys
import time


def answer(line):
    sys.stdout.write(line.replace("\n", " ") + "\n")
    sys.stdout.flush()


try:
    import uno
    from com.sun.star.beans import PropertyValue
except ImportError as missing:
    answer("nouno\t" + str(missing))
    sys.exit(3)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def attach(pipe, seconds):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe
    deadline = time.monotonic() + seconds
    while True:
        try:
            context = resolver.resolve(url)
            return context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
        except Exception:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def convert(desktop, source, target, export_filter):
    document = desktop.loadComponentFromURL(
        uno.systemPathToFileUrl(source), "_blank", 0,
        (prop("Hidden", True), prop("ReadOnly", True)))
    if document is None:
        raise RuntimeError("the office could not read " + source)
    try:
        document.storeToURL(uno.systemPathToFileUrl(target),
                            (prop("FilterName", export_filter), prop("Overwrite", True)))
    finally:
        document.close(True)


def main():
    pipe = sys.argv[1]
    try:
        desktop = attach(pipe, float(sys.argv[2]) if len(sys.argv) > 2 else 60.0)
    except Exception as e:
        answer("error\t" + str(e))
        return 1
    answer("ready")
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "quit":
            try:
                desktop.terminate()
            except Exception:
                pass  # the office ends with the connection anyway
            return 0
        if fields[0] != "convert" or len(fields) != 4:
            answer("error\tunknown request")
            continue
        try:
            convert(desktop, fields[1], fields[2], fields[3])
            answer("ok")
        except Exception as e:
            message = getattr(e, "Message", "") or str(e) or type(e).__name__
            answer("error\t" + message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
