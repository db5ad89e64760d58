# A speech server for Orca that speaks nothing and writes each utterance, one
# a line, to the file named by TOVIKBIT_SPEECH_LOG, so a test can read what a
# person would hear. Orca loads it by name (speechServerFactory in the
# settings) from PYTHONPATH.
import os

from orca import speechserver


def _write(kind, text):
    text = " ".join(str(text).split())
    if not text:
        return
    with open(os.environ["TOVIKBIT_SPEECH_LOG"], "a", encoding="utf-8") as log:
        log.write(f"{kind}: {text}\n")


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "TovikBit test speech log"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return [SpeechServer.getFactoryName(), "log"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if isinstance(text, (list, tuple)):
            text = " ".join(str(t) for t in text)
        _write("say", text or "")

    def speakCharacter(self, character, acss=None):
        _write("char", character)

    def speakKeyEvent(self, event, acss=None):
        _write("key", getattr(event, "event_string", event))

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _acss in utteranceIterator:
            _write("say", context.utterance)
