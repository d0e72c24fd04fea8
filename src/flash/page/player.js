"use strict";
// Loads the movie into one Ruffle player that fills the page, and tells the
// viewer its state through the page title: "loading", "loaded", "error".
// The viewer calls quibraFlash.play() and quibraFlash.stop().
(function () {
    let player = null;

    function tell(state) {
        document.title = state;
    }

    window.quibraFlash = {
        play() {
            if (player) player.ruffle().resume();
        },
        stop() {
            if (player) player.ruffle().suspend();
        },
    };

    function start() {
        if (!window.RufflePlayer) {
            tell("error");
            return;
        }
        player = window.RufflePlayer.newest().createPlayer();
        document.getElementById("stage").appendChild(player);
        player.addEventListener("loadeddata", () => tell("loaded"));
        tell("loading");
        player.ruffle().load({
            url: "movie",
            publicPath: "ruffle/",
            polyfills: false,
            autoplay: "on",
            unmuteOverlay: "hidden",
            splashScreen: false,
            letterbox: "on",
            contextMenu: "off",
            showSwfDownload: false,
            warnOnUnsupportedContent: false,
            allowFullscreen: false,
            allowScriptAccess: false,
            allowNetworking: "none",
            openUrlMode: "deny",
            upgradeToHttps: false,
            logLevel: "warn",
        }).catch(() => tell("error"));
    }

    if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", start);
    else
        start();
})();
