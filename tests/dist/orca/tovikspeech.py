# A speech server for Orca that speaks nothing and writes each utterance, one
# a line, to the file named by TOVIKBIT_SPEECH_LOG, so a test can read what a
# person would hear; "stop" marks where Orca cuts speech short. Orca loads it
# by name (speechServerFactory in the settings) from PYTHONPATH.
#
# Orca 43 calls the server's methods by camelCase names, Orca 48 by
# snake_case ones (get_speech_server, speak_character, say_all, ...): both
# are given. A server Orca cannot call makes it fall back, silently, on its
# default speech server.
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

    get_factory_name = getFactoryName
    get_speech_servers = getSpeechServers
    get_speech_server = getSpeechServer
    shutdown_active_servers = shutdownActiveServers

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
        # Orca 43 names the key in event_string, Orca 48 in keyval_name.
        name = getattr(event, "event_string", None) or getattr(event, "keyval_name", None)
        _write("key", name or event)

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _acss in utteranceIterator:
            _write("say", context.utterance)

    def stop(self):
        _write("stop", "-")

    get_info = getInfo
    get_voice_families = getVoiceFamilies
    speak_character = speakCharacter
    speak_key_event = speakKeyEvent
    say_all = sayAll
